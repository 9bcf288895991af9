// Engine lifetimes across walks and teardown, shown/hidden notice pairing, look-ups of dying
// objects, transform maths and the long-run clock. Memory faults run in a child process
// (EXPECT_SURVIVES) so a sanitizer report fails that one test instead of ending the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {
namespace {

// Runs the statement in a child process and expects exit code 0. A crash or sanitizer abort ends
// with another status, and a statement can report a wrong result itself with std::exit(2). Changes
// made in the child do not reach the parent's engine, and std::exit skips the fixture's
// destructor, so engine teardown is not exercised there. A comma outside parentheses in the
// statement would split the macro's arguments.
#define EXPECT_SURVIVES(statement) \
  EXPECT_EXIT({ statement; std::exit(0); }, ::testing::ExitedWithCode(0), "")

constexpr double kFrame = 1.0 / 60;

// Has no behaviour of its own; the tests use it as something to destroy, look up or start a
// routine on.
class RvPlain : public Component {
  DS_COMPONENT(RvPlain)
};

// Logs the moments it hears, noting an OnEnable that arrives while its object is hidden.
class RvLog : public Component {
  DS_COMPONENT(RvLog)
 public:
  // Static, so the record can still be read after the component that wrote it has been freed.
  // SetUp empties it, because statics carry over from one test to the next.
  static inline std::vector<std::string> heard;
  explicit RvLog(bool hideInAwake = false) : hideInAwake_(hideInAwake) {}
  void Awake() override {
    heard.push_back("Awake");
    if (hideInAwake_) gameObject()->SetActive(false);
  }
  void OnEnable() override { heard.push_back(gameObject()->activeInHierarchy() ? "OnEnable" : "OnEnable(hidden)"); }
  void OnDisable() override { heard.push_back("OnDisable"); }
  void OnDestroy() override { heard.push_back("OnDestroy"); }

 private:
  bool hideInAwake_;
};

class RvPinger : public Component {
  DS_COMPONENT(RvPinger)
 public:
  static inline int fired = 0;
  void Ping() { ++fired; }
  // Gives the method the name under which Invoke("Ping", ...) finds it; SetUp must have registered
  // the type before that.
  static void Reflect(TypeBuilder<RvPinger>& t) { t.Op("Ping", &RvPinger::Ping); }
};

class EngineReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RvLog::heard.clear();
    RvPinger::fired = 0;
    TypeRegistry::Register<RvPinger>();
  }
  Engine engine;
};

// --- lifetimes ---------------------------------------------------------------------------------

Routine DestroyOwnObjectThenCount(Component* self, int& afterDestroy) {
  // The first step ends here, so the destruction below happens when a later frame resumes the
  // routine. `afterDestroy` refers to the caller's variable, which has to outlive the routine.
  co_await NextFrame();
  self->engine().Destroy(self->gameObject());  // the routine is still running here
  ++afterDestroy;
}

// Destroying the object must not free the routine's frame while it is running: the count after
// Destroy still has to reach 1. Exit code 2 tells a skipped step from a memory fault.
TEST_F(EngineReviewTest, RoutineThatDestroysItsOwnObjectFinishesItsStep) {
  EXPECT_SURVIVES({
    auto* c = engine.CreateObject("bomb")->AddComponent<RvPlain>();
    int after = 0;
    c->StartCoroutine(DestroyOwnObjectThenCount(c, after));
    engine.RunFrames(3);
    if (after != 1) std::exit(2);
  });
}

class RvDestroysSiblingOnDisable : public Component {
  DS_COMPONENT(RvDestroysSiblingOnDisable)
 public:
  Component* sibling = nullptr;
  // Runs in the middle of the hide walk over the object's components, when the sibling is still
  // waiting to be told.
  void OnDisable() override { engine().Destroy(sibling); }
};

TEST_F(EngineReviewTest, DestroyedComponentStaysInMemoryUntilTheFrameEnds) {
  GameObject* o = engine.CreateObject("o");
  auto* victim = o->AddComponent<RvPlain>();
  Ref<RvPlain> ref(victim);
  engine.Destroy(victim);
  // Destroy only marks the component, so the reference still holds until the end of the frame,
  // where the memory is released and the reference turns empty.
  EXPECT_TRUE(ref) << "Destroy(component) freed it at once, mid-frame";
  engine.Frame(kFrame);
  EXPECT_FALSE(ref);

  // What freeing at once does to a walk: the hide walk still holds the sibling it is about to tell.
  EXPECT_SURVIVES({
    GameObject* p = engine.CreateObject("p");
    auto* killer = p->AddComponent<RvDestroysSiblingOnDisable>();
    killer->sibling = p->AddComponent<RvPlain>();
    p->SetActive(false);
  });
}

// The object is hidden before the component is added, so Awake does not run. OnDestroy is the
// counterpart of Awake and must stay away too, which leaves the log empty.
TEST_F(EngineReviewTest, ComponentNeverAwakeHearsNoOnDestroy) {
  GameObject* o = engine.CreateObject("shelf");
  o->SetActive(false);
  auto* c = o->AddComponent<RvLog>();
  engine.Destroy(c);
  engine.Frame(kFrame);
  EXPECT_EQ(RvLog::heard, std::vector<std::string>{});
}

class RvDestroysHelper : public Component {
  DS_COMPONENT(RvDestroysHelper)
 public:
  GameObject* helper = nullptr;
  void OnDestroy() override { engine().Destroy(helper); }
};

// Loading Menu tears Level down, and the Dino's OnDestroy then asks to destroy the Shadow, which
// is being removed by the same unload. If that request stayed queued after the Shadow was freed,
// the destroy pass of the following frame would touch freed memory.
TEST_F(EngineReviewTest, SceneUnloadWhoseOnDestroyDestroysAnotherSceneObjectLeavesNothingDangling) {
  engine.RegisterScene("Level", 0, [](Engine& e) {
    GameObject* shadow = e.CreateObject("Shadow");  // made first, so torn down after its owner
    e.CreateObject("Dino")->AddComponent<RvDestroysHelper>()->helper = shadow;
  });
  engine.RegisterScene("Menu", 1, [](Engine& e) { e.CreateObject("Title"); });
  EXPECT_SURVIVES({
    engine.LoadScene("Level");
    engine.Frame(kFrame);
    engine.LoadScene("Menu");
    engine.Frame(kFrame);
    engine.Frame(kFrame);  // the next frame's destroy pass
  });
}

class RvAddsOnDestroy : public Component {
  DS_COMPONENT(RvAddsOnDestroy)
 public:
  // Adds a component while the object's own components are being torn down, so the list being
  // walked grows during the walk.
  void OnDestroy() override { gameObject()->AddComponent<RvPlain>(); }
};

TEST_F(EngineReviewTest, ComponentAddedByOnDestroyDiesWithItsObject) {
  EXPECT_SURVIVES({
    GameObject* o = engine.CreateObject("o");
    o->AddComponent<RvAddsOnDestroy>();
    engine.Destroy(o);
    engine.Frame(kFrame);
    engine.Frame(kFrame);  // the engine's list must not still hold the added one
  });
}

class RvAdoptsChildOnDestroy : public Component {
  DS_COMPONENT(RvAdoptsChildOnDestroy)
 public:
  GameObject* child = nullptr;
  GameObject* heir = nullptr;
  // Moves the child out while its parent is dying; `child` and `heir` have to be set before the
  // owner is destroyed.
  void OnDestroy() override { child->SetParent(heir); }
};

TEST_F(EngineReviewTest, ReparentingADyingObjectLeavesNoZombieAndNoDanglingChild) {
  // A child taken off a parent that was destroyed this frame is either alive or gone at frame
  // end, never flagged destroyed forever.
  GameObject* car = engine.CreateObject("car");
  GameObject* camera = engine.CreateObject("camera", car);
  Ref<GameObject> cameraRef(camera);
  engine.Destroy(car);
  // Destroy(car) has already condemned the camera along with its parent. Taking it off now may
  // save it or let it die at the end of the frame; the check accepts both, but not an object that
  // stays in memory with its destroyed flag set.
  camera->SetParent(nullptr);
  engine.Frame(kFrame);
  EXPECT_TRUE(!cameraRef || !cameraRef->destroyed()) << "left alive but flagged destroyed: never updated, never freed";

  // A dying parent's OnDestroy handing its (already torn down) child to a survivor.
  EXPECT_SURVIVES({
    GameObject* world = engine.CreateObject("world");
    GameObject* crate = engine.CreateObject("crate");
    auto* handler = crate->AddComponent<RvAdoptsChildOnDestroy>();
    handler->child = engine.CreateObject("coin", crate);
    handler->heir = world;
    engine.Destroy(crate);
    engine.Frame(kFrame);
    for (GameObject* c : world->children()) (void)c->name.size();
  });
}

class RvSpawnsChildOnDestroy : public Component {
  DS_COMPONENT(RvSpawnsChildOnDestroy)
 public:
  // The new child hangs under an object that is about to be freed, so it must go with it or be
  // left without a pointer to that parent.
  void OnDestroy() override { engine().CreateObject("Sparks", gameObject()); }
};

TEST_F(EngineReviewTest, ChildMadeByOnDestroyUnderItsDyingObjectDoesNotOutliveIt) {
  EXPECT_SURVIVES({
    engine.CreateObject("crate")->AddComponent<RvSpawnsChildOnDestroy>();
    engine.Destroy(engine.Find("crate"));
    engine.Frame(kFrame);
    for (GameObject* sparks : engine.FindAll("Sparks")) (void)sparks->transform.position();  // walks up to its parent
  });
}

// Registering 39 more scenes makes the scene list grow while the load of "A" waits for the next
// frame. A pending load that pointed into the list could dangle once the storage moves. Exit code
// 2 means that another scene, or none, became active.
TEST_F(EngineReviewTest, SceneRegisteredWhileALoadIsPendingDoesNotLoseTheLoad) {
  engine.RegisterScene("A", 0, [](Engine& e) { e.CreateObject("InA"); });
  EXPECT_SURVIVES({
    engine.LoadScene("A");
    for (int i = 1; i < 40; ++i) engine.RegisterScene("Extra" + std::to_string(i), i, [](Engine&) {});
    engine.Frame(kFrame);
    if (engine.activeScene().name != "A") std::exit(2);
  });
}

// --- shown / hidden notices ----------------------------------------------------------------------

TEST_F(EngineReviewTest, AwakeThatHidesItsObjectGetsNoOnEnableWhileHidden) {
  // Awake hides the popup, so the OnEnable that would normally follow has to be dropped. Whether
  // an OnDisable is heard at that point is left open.
  GameObject* popup = engine.CreateObject("popup");
  popup->AddComponent<RvLog>(true);  // outside a build: Awake, then OnEnable only if still shown
  EXPECT_EQ(std::count(RvLog::heard.begin(), RvLog::heard.end(), "OnEnable(hidden)"), 0)
      << ::testing::PrintToString(RvLog::heard);

  popup->SetActive(true);
  // Shown now: the shown/hidden notices alternate, so OnEnable never comes twice in a row.
  std::vector<std::string> notices;
  // Awake is left out because only OnEnable and OnDisable have to alternate.
  for (auto& h : RvLog::heard)
    if (h != "Awake") notices.push_back(h);
  ASSERT_FALSE(notices.empty());
  EXPECT_TRUE(notices.back().starts_with("OnEnable"));
  // The prefix test counts "OnEnable(hidden)" as an OnEnable too, so a pair made of both forms
  // also fails.
  for (std::size_t i = 1; i < notices.size(); ++i)
    EXPECT_FALSE(notices[i].starts_with("OnEnable") && notices[i - 1].starts_with("OnEnable"))
        << ::testing::PrintToString(RvLog::heard);
}

class RvShowsInAwake : public Component {
  DS_COMPONENT(RvShowsInAwake)
 public:
  GameObject* target = nullptr;
  void Awake() override { target->SetActive(true); }
};

class RvEnableCounter : public Component {
  DS_COMPONENT(RvEnableCounter)
 public:
  int enables = 0;
  void OnEnable() override { ++enables; }
};

// When the scope closes, the menu's Awake shows the panel, which enables its counter. The scope
// then reaches the panel itself and finds it active; enabling it again would make the count 2.
TEST_F(EngineReviewTest, SceneBuildShowsAPanelShownByAnEarlierAwakeOnlyOnce) {
  RvEnableCounter* counter = nullptr;
  {
    Engine::BuildScope scope(engine);
    auto* menu = engine.CreateObject("menu")->AddComponent<RvShowsInAwake>();
    GameObject* panel = engine.CreateObject("panel");
    counter = panel->AddComponent<RvEnableCounter>();
    panel->SetActive(false);
    // Setting the target this late works because Awake waits for the scope to close; outside a
    // build it would run inside AddComponent and find a null target.
    menu->target = panel;
  }
  EXPECT_EQ(counter->enables, 1);
}

// --- dying objects ---------------------------------------------------------------------------------

TEST_F(EngineReviewTest, DelayedCallOfAnObjectDestroyedThisFrameDoesNotRun) {
  auto* p = engine.CreateObject("mine")->AddComponent<RvPinger>();
  // With a delay of 0 the call falls due in the very next frame, where the destroyed object is
  // still in memory. It is the destroyed mark that has to stop the call, not the missing object.
  p->Invoke("Ping", 0);
  engine.Destroy(p->gameObject());  // it stops being updated and resumed at once
  engine.Frame(kFrame);
  EXPECT_EQ(RvPinger::fired, 0);
}

TEST_F(EngineReviewTest, TypeLookUpsDoNotFindADestroyedObject) {
  GameObject* parent = engine.CreateObject("parent");
  GameObject* child = engine.CreateObject("child", parent);
  child->AddComponent<RvPlain>();
  // No frame runs after this, so the child still exists in memory and under its parent. The
  // look-ups by type, by type name and through the hierarchy each have to skip it.
  engine.Destroy(child);
  EXPECT_EQ(engine.FindObjectOfType<RvPlain>(), nullptr);
  EXPECT_TRUE(engine.FindObjectsOfType<RvPlain>().empty());
  EXPECT_TRUE(engine.ComponentsOfType("RvPlain", false).empty());
  EXPECT_EQ(parent->GetComponentInChildren<RvPlain>(), nullptr);
}

// --- transforms ------------------------------------------------------------------------------------

glm::mat3 WorldAxes(const Transform& t) { return glm::mat3(t.localToWorldMatrix()); }

TEST_F(EngineReviewTest, UnparentingARotatedChildOfAStretchedParentKeepsItsWorldShape) {
  GameObject* parent = engine.CreateObject("stretched");
  parent->transform.localScale = {2, 1, 1};
  GameObject* child = engine.CreateObject("turned", parent);
  // After the quarter turn the child's z axis lies along the parent's x, so it takes the stretch
  // of 2, while its own x lies along the unstretched z and keeps 1.
  child->transform.SetLocalEulerAngles({0, 90, 0});  // its local z lies along the stretched x

  const Vector3 lossy = child->transform.lossyScale();
  EXPECT_NEAR(lossy.x, 1, 1e-4);
  EXPECT_NEAR(lossy.z, 2, 1e-4);

  // The upper 3x3 part holds the directions and lengths of the axes but not the position. It is
  // read before the parent is removed, since it depends on the parent's scale.
  const glm::mat3 before = WorldAxes(child->transform);
  child->SetParent(nullptr, true);
  const glm::mat3 after = WorldAxes(child->transform);
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) EXPECT_NEAR(after[col][row], before[col][row], 1e-4) << "axis " << col;
}

// Turning a world position into a local one divides by the parent's scale, which is 0 here. The
// test covers both ways in: setting a world position under such a parent, and moving an object
// there with its world place kept.
TEST_F(EngineReviewTest, PlacingAChildOfAZeroScaleParentKeepsItsPositionFinite) {
  // A pop-in tween starts its panel at scale 0; children placed meanwhile must not turn NaN.
  GameObject* panel = engine.CreateObject("panel");
  panel->transform.localScale = {0, 0, 0};
  GameObject* badge = engine.CreateObject("badge", panel);
  badge->transform.SetPosition({3, 4, 0});
  GameObject* coin = engine.CreateObject("coin");
  coin->transform.localPosition = {1, 2, 0};
  coin->SetParent(panel, true);
  // Back at full scale, a NaN or infinity stored in a local position would show in the world
  // position. Only finiteness is checked, not where the objects end up.
  panel->transform.localScale = {1, 1, 1};
  for (GameObject* o : {badge, coin}) {
    const Vector3 p = o->transform.position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << o->name << " " << FormatVector(p);
  }
}

// At a pitch of 90 heading and roll turn about the same axis, so many pairs describe one rotation.
// The expected reading puts the whole turn into y and leaves z at 0.
TEST_F(EngineReviewTest, LookingStraightDownReadsBackItsHeading) {
  GameObject* cam = engine.CreateObject("mapCamera");
  for (float heading : {0.f, 30.f, 90.f, 200.f}) {
    cam->transform.SetEulerAngles({90, heading, 0});
    const Vector3 e = cam->transform.eulerAngles();
    EXPECT_NEAR(e.x, 90, 1e-3) << "heading " << heading;
    EXPECT_NEAR(e.y, heading, 1e-3) << "heading " << heading << " read back as " << FormatVector(e);
    // Folds angles just below 360 to just below 0, so a roll of 359.9995 counts as -0.0005 and
    // passes.
    EXPECT_NEAR(std::fmod(e.z + 180.f, 360.f) - 180.f, 0, 1e-3) << "heading " << heading;
  }
}

TEST_F(EngineReviewTest, PitchJustShortOfStraightDownReadsBack) {
  GameObject* cam = engine.CreateObject("tilted");
  for (float pitch : {89.9f, 89.99f, 270.05f}) {
    cam->transform.SetEulerAngles({pitch, 0, 0});
    EXPECT_NEAR(cam->transform.eulerAngles().x, pitch, 1e-3) << "pitch " << pitch;
  }
}

// --- clock -----------------------------------------------------------------------------------------

TEST_F(EngineReviewTest, TenMinuteDelayedCallFiresOnTimeAfterAnHourOfPlay) {
  // The long run beforehand is the point of the test. Past 2048 s a float clock moves in steps of
  // about 0.000244, so adding 1/60 would really add about 0.0166016, and 600 s would take some
  // 36,141 frames instead of 36,000.
  engine.RunFrames(60 * 3900);  // 65 minutes
  auto* p = engine.CreateObject("timer")->AddComponent<RvPinger>();
  p->Invoke("Ping", 600);
  int frames = 0;
  // The upper bound ends the loop if the call does not fire; the exact count is checked below.
  while (RvPinger::fired == 0 && frames < 36010) {
    engine.Frame(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 36000);
}

// --- field registry ------------------------------------------------------------------------------

TEST_F(EngineReviewTest, IntFieldRefusesNumbersOutsideItsRange) {
  // Converting a double that does not fit into an int is undefined in C++, so the range has to be
  // checked before the cast. Infinity must be refused as well.
  for (double big : {1e10, -1e10, static_cast<double>(INFINITY)}) {
    int out = 5;
    EXPECT_FALSE(ValueTraits<int>::Set(out, Value(big))) << big << " stored as " << out;
  }
}

}  // namespace
}  // namespace ds
