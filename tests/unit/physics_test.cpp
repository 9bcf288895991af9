#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {
namespace {

constexpr double kStep = 1.0 / 60.0;

// Writes down every contact its object hears and optionally reacts to it.
class ContactLog final : public Component {
  DS_COMPONENT(ContactLog)
 public:
  std::vector<std::string> others;
  std::vector<Collision> contacts;
  std::function<void(const Collision&)> react;
  void OnCollisionEnter(const Collision& c) override {
    others.push_back(c.gameObject->name);
    contacts.push_back(c);
    if (react) react(c);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsSystem& physics = PhysicsSystem::Ensure(engine);

  GameObject* Box(const std::string& name, Vector3 position, Vector3 size, bool body) {
    GameObject* o = engine.CreateObject(name);
    o->transform.localPosition = position;
    o->AddComponent<BoxCollider>()->size = size;
    if (body) o->AddComponent<Rigidbody>();
    return o;
  }
  GameObject* Ground() { return Box("ground", {0, -0.5f, 0}, {40, 1, 40}, false); }
  static ContactLog* Log(GameObject* o) { return o->AddComponent<ContactLog>(); }
  void Steps(int n) { engine.RunFrames(n, kStep); }
};

// Semi-implicit Euler, one step per frame: after n steps a body has fallen g dt² n(n+1)/2.
TEST_F(PhysicsTest, BodyFallsUnderGravityAndStopsFallingWithoutIt) {
  struct Case {
    Vector3 gravity;
    bool useGravity;
  };
  for (const Case& c : {Case{{0, -9.81f, 0}, true}, Case{{0, -1.62f, 0}, true}, Case{{0, -9.81f, 0}, false}}) {
    SCOPED_TRACE(testing::Message() << "g " << c.gravity.y << " useGravity " << c.useGravity);
    physics.SetGravity(c.gravity);
    GameObject* ball = engine.CreateObject("ball");
    ball->transform.localPosition = {0, 10, 0};
    ball->AddComponent<SphereCollider>();
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->useGravity = c.useGravity;
    Steps(60);
    const float g = c.useGravity ? c.gravity.y : 0.f;
    EXPECT_NEAR(ball->transform.position().y, 10 + g * kStep * kStep * 60 * 61 / 2, 1e-3);
    EXPECT_NEAR(rb->velocity.y, g, 1e-3);
    engine.Destroy(ball);
    Steps(1);
  }
}

TEST_F(PhysicsTest, ForceLastsOneStepWhileImpulseActsAtOnce) {
  physics.SetGravity(Vec3::zero);
  struct Case {
    ForceMode mode;
    Vector3 push;
    Vector3 velocity;  // after the step, mass 2
  };
  const Case cases[] = {
      {ForceMode::Force, {60, 0, 0}, {0.5f, 0, 0}},  // F dt / m
      {ForceMode::Acceleration, {6, 0, 0}, {0.1f, 0, 0}},
      {ForceMode::Impulse, {0, 0, 3}, {0, 0, 1.5f}},  // J / m
      {ForceMode::VelocityChange, {0, 4, 0}, {0, 4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject* o = Box("crate", {0, 0, 0}, {1, 1, 1}, true);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->mass = 2;
    rb->AddForce(c.push, c.mode);
    Steps(1);
    EXPECT_NEAR(glm::length(rb->velocity - c.velocity), 0, 1e-4);
    EXPECT_NEAR(glm::length(o->transform.position() - c.velocity * float(kStep)), 0, 1e-4);
    Steps(5);
    EXPECT_NEAR(glm::length(rb->velocity - c.velocity), 0, 1e-4) << "the push was applied again";
    engine.Destroy(o);
    Steps(1);
  }
}

// What a hit object goes through: it gets a body in the middle of the game, has its height frozen
// and is pushed, all before the next step.
TEST_F(PhysicsTest, FrozenHeightHoldsAgainstGravityForcesAndVelocity) {
  Ground();
  GameObject* o = Box("bin", {0, 3, 0}, {1, 1, 1}, false);
  Steps(2);
  auto* rb = o->AddComponent<Rigidbody>();
  rb->constraints = RigidbodyConstraints::FreezePositionY;
  rb->AddForce({600, 900, 0});
  Steps(1);
  EXPECT_NEAR(rb->velocity.x, 600 * kStep, 1e-3);
  rb->velocity.y = 5;
  Steps(30);
  EXPECT_EQ(o->transform.position().y, 3);
  EXPECT_EQ(rb->velocity.y, 0);
  EXPECT_GT(o->transform.position().x, 2);
}

TEST_F(PhysicsTest, ContactBegunOncePerNewPair) {
  GameObject* ground = Ground();
  GameObject* crate = Box("crate", {0, 2, 0}, {1, 1, 1}, true);
  ContactLog* groundLog = Log(ground);
  ContactLog* crateLog = Log(crate);
  Steps(120);  // falls, lands and rests
  ASSERT_EQ(crateLog->others, std::vector<std::string>{"ground"});
  EXPECT_EQ(groundLog->others, std::vector<std::string>{"crate"});
  EXPECT_NEAR(crate->transform.position().y, 0.5f, 0.05f);
  // Each side sees the normal pointing at itself and the other side's motion towards it.
  EXPECT_NEAR(crateLog->contacts[0].normal.y, 1, 1e-3);
  EXPECT_NEAR(groundLog->contacts[0].normal.y, -1, 1e-3);
  EXPECT_LT(crateLog->contacts[0].relativeVelocity.y, -1);
  EXPECT_GT(groundLog->contacts[0].relativeVelocity.y, 1);
  EXPECT_NEAR(crateLog->contacts[0].point.y, 0, 0.05f);

  crate->GetComponent<Rigidbody>()->velocity = {0, 6, 0};
  Steps(180);  // up, down and resting again
  EXPECT_EQ(crateLog->others, (std::vector<std::string>{"ground", "ground"}));
  EXPECT_EQ(groundLog->others.size(), 2u);
}

TEST_F(PhysicsTest, TouchingStaticsAndTriggersSendNothing) {
  ContactLog* a = Log(Box("wall", {0, 0, 0}, {2, 2, 2}, false));
  ContactLog* b = Log(Box("post", {0.5f, 0, 0}, {2, 2, 2}, false));
  GameObject* ghost = Box("ghost", {0, 0, 0}, {1, 1, 1}, true);
  ghost->GetComponent<BoxCollider>()->isTrigger = true;
  ghost->GetComponent<Rigidbody>()->useGravity = false;
  ContactLog* g = Log(ghost);
  Steps(10);
  EXPECT_TRUE(a->others.empty());
  EXPECT_TRUE(b->others.empty());
  EXPECT_TRUE(g->others.empty());
}

TEST_F(PhysicsTest, ScriptedContactArrivesAtTheNextStepOnce) {
  GameObject* dino = engine.CreateObject("dino");
  GameObject* hydrant = engine.CreateObject("hydrant");
  ContactLog* dinoLog = Log(dino);
  ContactLog* hydrantLog = Log(hydrant);
  physics.DeliverContact(dino, hydrant);
  EXPECT_TRUE(dinoLog->others.empty());
  Steps(1);
  EXPECT_EQ(dinoLog->others, std::vector<std::string>{"hydrant"});
  EXPECT_EQ(hydrantLog->others, std::vector<std::string>{"dino"});
  Steps(3);
  EXPECT_EQ(dinoLog->others.size(), 1u);
}

TEST_F(PhysicsTest, ScriptedContactIsNotDoubledByARealOneInTheSameStep) {
  GameObject* ground = Ground();
  GameObject* crate = Box("crate", {0, 0.505f, 0}, {1, 1, 1}, true);
  ContactLog* crateLog = Log(crate);
  physics.DeliverContact(crate, ground);
  Steps(1);
  EXPECT_EQ(crateLog->others, std::vector<std::string>{"ground"});
  physics.DeliverContact(crate, ground);  // resting now: the script's contact still counts
  Steps(1);
  EXPECT_EQ(crateLog->others.size(), 2u);
}

// Two crates land in the same step. The ground's handler takes each crate's body away; the first
// crate's handler destroys the second crate, whose notices must then be skipped.
TEST_F(PhysicsTest, HandlersMayRemoveBodiesAndDestroyObjects) {
  GameObject* ground = Ground();
  GameObject* first = Box("first", {-2, 2, 0}, {1, 1, 1}, true);
  GameObject* second = Box("second", {2, 2, 0}, {1, 1, 1}, true);
  ContactLog* groundLog = Log(ground);
  groundLog->react = [&](const Collision& c) { engine.Destroy(c.gameObject->GetComponent<Rigidbody>()); };
  Log(first)->react = [&](const Collision&) { engine.Destroy(second); };
  std::vector<std::string> heardBySecond;  // the log itself dies with its object
  Log(second)->react = [&](const Collision& c) { heardBySecond.push_back(c.gameObject->name); };
  Steps(60);
  EXPECT_EQ(groundLog->others, std::vector<std::string>{"first"});
  EXPECT_TRUE(heardBySecond.empty());
  EXPECT_EQ(first->GetComponent<Rigidbody>(), nullptr);
  const float rest = first->transform.position().y;
  Steps(30);
  EXPECT_EQ(first->transform.position().y, rest);
  // Still a solid: a ray from above stops on it.
  auto hit = Physics::Raycast({{-2, 10, 0}, {0, -1, 0}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, first);
  EXPECT_EQ(physics.objectCount(), 2u);
}

TEST_F(PhysicsTest, HandlerThatHidesItsObjectOrKillsTheNextHandlerStopsTheRest) {
  struct Case {
    const char* what;
    std::function<void(GameObject* self, ContactLog* next)> react;
  };
  const Case cases[] = {
      {"hides", [](GameObject* self, ContactLog*) { self->SetActive(false); }},
      {"destroys", [this](GameObject*, ContactLog* next) { engine.Destroy(next); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* ground = Ground();
    GameObject* person = Box("person", {0, 2, 0}, {1, 1, 1}, true);
    ContactLog* first = Log(person);
    ContactLog* next = Log(person);
    std::vector<std::string> heardByNext;
    next->react = [&](const Collision& h) { heardByNext.push_back(h.gameObject->name); };
    first->react = [&, react = c.react](const Collision&) { react(person, next); };
    Steps(60);
    EXPECT_EQ(first->others, std::vector<std::string>{"ground"});
    EXPECT_TRUE(heardByNext.empty());
    engine.Destroy(ground);
    engine.Destroy(person);
    Steps(1);
  }
}

TEST_F(PhysicsTest, StaticColliderFollowsItsTransform) {
  struct Case {
    const char* what;
    bool moveParent;
  };
  for (const Case& c : {Case{"the object", false}, Case{"its parent", true}}) {
    SCOPED_TRACE(c.what);
    GameObject* holder = engine.CreateObject("holder");
    GameObject* floor = engine.CreateObject("floor", holder);
    floor->AddComponent<BoxCollider>()->size = {4, 1, 4};
    floor->transform.localPosition = {100, -0.5f, 0};
    GameObject* crate = Box("crate", {0, 2, 0}, {1, 1, 1}, true);
    ContactLog* log = Log(crate);
    Steps(5);
    if (c.moveParent) holder->transform.localPosition = {-100, 0, 0};
    else floor->transform.localPosition = {0, -0.5f, 0};
    Steps(90);
    EXPECT_EQ(log->others, std::vector<std::string>{"floor"});
    EXPECT_NEAR(crate->transform.position().y, 0.5f, 0.05f);
    engine.Destroy(holder);
    engine.Destroy(crate);
    Steps(1);
  }
}

// The player moves its transform every frame while physics moves the same body.
TEST_F(PhysicsTest, MovingABodysTransformTeleportsItAndKeepsItsVelocity) {
  physics.SetGravity(Vec3::zero);
  GameObject* o = Box("dino", {0, 0, 0}, {1, 1, 1}, true);
  auto* rb = o->GetComponent<Rigidbody>();
  rb->velocity = {1, 0, 0};
  Steps(1);
  EXPECT_NEAR(o->transform.position().x, kStep, 1e-5);
  o->transform.localPosition = {10, 0, 5};
  Steps(1);
  EXPECT_NEAR(o->transform.position().x, 10 + kStep, 1e-4);
  EXPECT_NEAR(o->transform.position().z, 5, 1e-5);
  EXPECT_NEAR(rb->velocity.x, 1, 1e-5);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
  physics.SetGravity(Vec3::zero);
  GameObject* bulldozer = Box("bulldozer", {-3, 0, 0}, {1, 1, 1}, true);
  bulldozer->GetComponent<Rigidbody>()->isKinematic = true;
  GameObject* crate = Box("crate", {0, 0, 0}, {1, 1, 1}, true);
  ContactLog* log = Log(crate);
  for (int i = 0; i < 120; ++i) {
    bulldozer->transform.localPosition.x += 0.05f;
    Steps(1);
  }
  EXPECT_NEAR(bulldozer->transform.position().x, 3, 1e-3);
  EXPECT_EQ(log->others, std::vector<std::string>{"bulldozer"});
  EXPECT_GT(crate->transform.position().x, 3.5f);  // pushed ahead of it
}

TEST_F(PhysicsTest, RaycastHitsTheNearestSolid) {
  Box("far", {0, 0, 15}, {1, 1, 1}, false);
  GameObject* near = Box("near", {0, 0, 5}, {1, 1, 1}, false);
  Box("middle", {0, 0, 10}, {1, 1, 1}, false);
  auto hit = Physics::Raycast({{0, 0, 0}, {0, 0, 2}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name, "near");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3);
  EXPECT_NEAR(hit->normal.z, -1, 1e-3);
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, 4));
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, -1}}));
  engine.Destroy(near);  // gone at once, though freed only at the end of the frame
  hit = Physics::Raycast({{0, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name, "middle");
}

TEST_F(PhysicsTest, ShapeChangesTakeEffect) {
  struct Case {
    const char* what;
    std::function<void(GameObject*)> change;
    float distance;  // from z = 0 to the face, box at z = 10
  };
  const Case cases[] = {
      {"size", [](GameObject* o) { o->GetComponent<BoxCollider>()->size = {1, 1, 4}; }, 8},
      {"scale", [](GameObject* o) { o->transform.localScale = {1, 1, 6}; }, 7},
      {"center", [](GameObject* o) { o->GetComponent<BoxCollider>()->center = {0, 0, -1}; }, 8.5f},
      {"second collider",
       [](GameObject* o) {
         auto* s = o->AddComponent<SphereCollider>();
         s->center = {0, 0, -3};
       },
       6.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* o = Box("box", {0, 0, 10}, {1, 1, 1}, false);
    EXPECT_NEAR(Physics::Raycast({{0, 0, 0}, {0, 0, 1}})->distance, 9.5f, 1e-3);
    c.change(o);
    auto hit = Physics::Raycast({{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-2);
    engine.Destroy(o);
    Steps(1);
  }
}

// A part of a body carries a collider of its own, overlapping the body's shape.
TEST_F(PhysicsTest, ABodyIsNotPushedByTheCollidersOfItsOwnParts) {
  Ground();
  GameObject* dino = Box("dino", {0, 3, 0}, {2, 2, 2}, true);
  GameObject* head = engine.CreateObject("head", dino);
  head->transform.localPosition = {0.8f, 0.5f, 0};
  head->AddComponent<BoxCollider>();
  Steps(120);
  EXPECT_NEAR(dino->transform.position().y, 1, 0.05f);
  EXPECT_NEAR(dino->transform.position().x, 0, 1e-3);
  EXPECT_NEAR(head->transform.position().x, 0.8f, 1e-3);
}

TEST_F(PhysicsTest, HiddenObjectsLeaveTheWorld) {
  GameObject* ground = Ground();
  GameObject* crate = Box("crate", {0, 2, 0}, {1, 1, 1}, true);
  ground->SetActive(false);
  Steps(60);
  EXPECT_LT(crate->transform.position().y, 0);
  ground->SetActive(true);
  EXPECT_TRUE(Physics::Raycast({{5, 5, 5}, {0, -1, 0}}));
}

TEST_F(PhysicsTest, ScriptsReachBodiesThroughTheirFields) {
  physics.SetGravity(Vec3::zero);
  GameObject* o = Box("crate", {0, 0, 0}, {1, 1, 1}, true);
  Component* rb = o->GetComponent<Rigidbody>();
  const TypeInfo* type = TypeRegistry::Find("Rigidbody");
  ASSERT_NE(type, nullptr);
  ASSERT_TRUE(type->Field("constraints")->set(rb, Value(RigidbodyConstraints::FreezePositionY)));
  ASSERT_TRUE(type->Field("velocity")->set(rb, Value(Vector3{2, 3, 0})));
  Steps(30);
  EXPECT_NEAR(o->transform.position().x, 1, 1e-3);
  EXPECT_EQ(o->transform.position().y, 0);
}

TEST_F(PhysicsTest, WorldPickerFindsWhatTheMainCameraPointsAt) {
  GameObject* eye = engine.CreateObject("eye");
  eye->tag = "MainCamera";
  eye->AddComponent<Camera>();
  Box("near", {0, 0, 5}, {1, 1, 1}, false);
  Box("far", {0, 0, 9}, {4, 4, 1}, false);
  InstallWorldPicker(engine);
  EventSystem* events = EventSystem::Current();
  ASSERT_NE(events, nullptr);
  const Vector2 centre{Screen::width() / 2.f, Screen::height() / 2.f};
  ASSERT_NE(events->TargetAt(centre), nullptr);
  EXPECT_EQ(events->TargetAt(centre)->name, "near");
  eye->transform.localPosition = {1.2f, 0, 0};
  EXPECT_EQ(events->TargetAt(centre)->name, "far");
  eye->SetActive(false);
  EXPECT_EQ(events->TargetAt(centre), nullptr);
}


// A prop standing on its base: its one box lies half its height above the object's origin.
TEST_F(PhysicsTest, BodyWithAnOffCentreBoxRestsOnItsBaseAndTurnsAboutTheBox) {
  Ground();
  GameObject* post = engine.CreateObject("post");
  post->transform.localPosition = {0, 1, 0};
  auto* box = post->AddComponent<BoxCollider>();
  box->size = {1, 2, 1};
  box->center = {0, 1, 0};
  post->AddComponent<Rigidbody>();
  Steps(120);
  EXPECT_NEAR(post->transform.position().y, 0, 0.05f);
  auto hit = Physics::Raycast({{0, 5, 0}, {0, -1, 0}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, post);
  EXPECT_NEAR(hit->point.y, 2, 0.05f);
  // Spun about its middle, the base swings out while the box's centre stays put.
  physics.SetGravity(Vec3::zero);
  post->transform.localPosition = {0, 10, 0};
  Steps(1);
  post->GetComponent<Rigidbody>()->angularVelocity = {0, 0, glm::half_pi<float>()};
  Steps(60);
  const Vector3 centre = post->transform.TransformPoint({0, 1, 0});
  EXPECT_NEAR(centre.x, 0, 0.05f);
  EXPECT_NEAR(centre.y, 11, 0.05f);
  EXPECT_GT(std::abs(post->transform.position().x), 0.9f);
}

// Statics sleep; one that moves or goes still wakes the bodies resting on it.
TEST_F(PhysicsTest, SleepingBodiesNoticeTheStaticTheyRestOnMove) {
  GameObject* floor = Ground();
  GameObject* crate = Box("crate", {0, 0.6f, 0}, {1, 1, 1}, true);
  Steps(300);  // long enough to fall asleep
  ASSERT_NEAR(crate->transform.position().y, 0.5f, 0.02f);
  floor->transform.localPosition = {0, -3.5f, 0};
  Steps(90);
  EXPECT_NEAR(crate->transform.position().y, -2.5f, 0.05f);
}

// A moving static (a car, a walker) keeps roomy broadphase bounds that reach ahead of it; however
// fast it goes, from whichever side, it touches what it drives into in the step it gets there,
// and after standing still for a while it is followed again within 8 steps of moving off.
TEST_F(PhysicsTest, MovingStaticsMeetWhatTheyDriveInto) {
  struct Case {
    float speed;  // units per second
    float from;   // the car's start on x; the crate stands at 0
  };
  for (const Case& c : {Case{2, -6}, Case{2, 6}, Case{20, -12}, Case{60, 30}, Case{60, -30}}) {
    SCOPED_TRACE(testing::Message() << c.speed << " from " << c.from);
    GameObject* ground = Ground();
    GameObject* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    ContactLog* log = Log(crate);
    GameObject* car = Box("car", {c.from, 0.5f, 0}, {2, 1, 1}, false);
    Steps(5);
    log->others.clear();  // the ground
    const float step = c.speed * static_cast<float>(kStep) * (c.from < 0 ? 1.f : -1.f);
    const int touching = static_cast<int>(std::ceil((std::abs(c.from) - 1.5f) / std::abs(step)));
    int heard = -1;
    for (int i = 1; i <= touching + 10 && heard < 0; ++i) {
      car->transform.localPosition.x += step;
      Steps(1);
      if (!log->others.empty()) heard = i;
    }
    EXPECT_NEAR(heard, touching, 1);
    EXPECT_EQ(log->others, std::vector<std::string>{"car"});
    // Parked for three seconds, then off again the other way into a second crate.
    Steps(180);
    GameObject* other = Box("other", {car->transform.position().x - 3 * (step > 0 ? 1.f : -1.f), 0.5f, 0}, {1, 1, 1}, true);
    ContactLog* otherLog = Log(other);
    Steps(5);
    otherLog->others.clear();
    heard = -1;
    const float back = (step > 0 ? -1.f : 1.f) * 0.1f;
    for (int i = 1; i <= 30 && heard < 0; ++i) {
      car->transform.localPosition.x += back;
      Steps(1);
      if (!otherLog->others.empty()) heard = i;
    }
    EXPECT_GE(heard, 15);  // the faces are 1.5 apart: 15 moves of 0.1
    EXPECT_LE(heard, 15 + 8);
    for (GameObject* o : {ground, crate, car, other}) engine.Destroy(o);
    Steps(1);
  }
}

// A small prop pushed hard at the thin ground, and a body falling where there is no ground.
TEST_F(PhysicsTest, NothingLeavesTheWorld) {
  Ground();
  GameObject* can = Box("can", {0, 0.5f, 0}, {0.3f, 0.3f, 0.3f}, true);
  can->GetComponent<Rigidbody>()->velocity = {0, -400, 0};
  float lowest = 1;
  for (int i = 0; i < 30; ++i) {
    Steps(1);
    lowest = std::min(lowest, can->transform.position().y);
  }
  EXPECT_GT(lowest, -0.2f);

  GameObject* stray = Box("stray", {100, 5, 0}, {1, 1, 1}, true);
  Steps(240);  // falls 50 units in a little over 3 s
  EXPECT_TRUE(LogCapture::Contains("Physics: stray fell out of the world at"));
  EXPECT_TRUE(LogCapture::Contains("; put back at 100 5 0"));
  EXPECT_GT(stray->transform.position().y, -50);
  EXPECT_FALSE(stray->destroyed());

  const Ref<GameObject> deep = Box("deep", {0, -80, 0}, {1, 1, 1}, true);
  Steps(2);
  EXPECT_FALSE(deep);  // removed: gone by the end of the frame
  EXPECT_TRUE(LogCapture::Contains("Physics: deep fell out of the world at"));
}

}  // namespace
}  // namespace ds
