/*
 * Drives a hand-built dinosaur rig through simulated frames and checks how saved choices, stick,
 * keys, touches and collisions turn into position, heading, animation state and jumps. Most tests
 * construct a DinoLevel, which writes the preferences first and then builds the objects from them;
 * the test feeds level.input, advances level.engine and reads the results back from the rig, the
 * controller or the played model. PlayerPrefs and LogCapture are shared static state, so the
 * fixture swaps in its own store and tests that look for a log message clear the log before
 * building. The last two tests need no level and run DinoRunUpgrade in a bare engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "level/ButtonB.h"
#include "level/ButtonDownTextureChange.h"
#include "level/DinoController.h"
#include "level/DinoRunUpgrade.h"
#include "level/Dino_Obj.h"
#include "level/GameTimerHandler.h"
#include "level/JumpButton.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "platform/prefs_store.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {

// Sixty frames of this length make one second, so a distance or angle measured over RunFrames(60,
// kFrame) reads directly as a rate per second.
constexpr double kFrame = 1.0 / 60;

// A level's dinosaur built by hand: a rig (heading 10) carrying the controller and five models,
// dinosaur 3 among them; twenty hidden start points, start point k at (100 k, 0, 50) facing
// heading 90; and the joystick object.
struct DinoLevel {
  // `level` counts from 1 while the children of `places` count from 0, so the default level 2
  // starts at "Start2", at (100, 0, 50). `layout` is 0 or 1 and picks the joystick's place.
  explicit DinoLevel(int selectedDino = 0, int level = 2, int layout = 0) {
    PlayerPrefs::Use(prefs.get());
    PlayerPrefs::SetInt(MyGameprefs::SelectedDino, selectedDino);
    PlayerPrefs::SetInt(MyGameprefs::Current1Level, level);
    PlayerPrefs::SetInt(MyGameprefs::LeftHandControls, layout);

    // The scope lasts to the end of the constructor and holds Awake back until then. The
    // controller therefore wakes with MyDino and MyDinoPlaces filled in, although both are
    // assigned after AddComponent.
    Engine::BuildScope scene(engine);
    joystick = engine.CreateObject("Joystick");
    // Neither layout uses this place, so a joystick that was not moved fails the layout test for
    // both layouts.
    joystick->transform.SetPosition({500, 500, 0});
    places = engine.CreateObject("MyDinoPlaces");
    for (int k = 0; k < 20; ++k) {
      GameObject* start = engine.CreateObject("Start" + std::to_string(k + 1), places);
      start->transform.SetPosition({100.0f * static_cast<float>(k), 0, 50});
      start->transform.SetEulerAngles({0, 90, 0});
      // Hidden at first, so that finding a start point active later shows that the controller
      // picked it.
      start->SetActive(false);
    }
    rig = engine.CreateObject("DinoRig");
    rig->transform.SetEulerAngles({0, 10, 0});
    for (int i = 0; i < 5; ++i) {
      GameObject* model = engine.CreateObject("Dino" + std::to_string(i), rig);
      model->AddComponent<Animator>();
      model->AddComponent<Dino_Obj>();
      model->SetActive(false);
      models.push_back(model);
    }
    dino = rig->AddComponent<DinoController>();
    for (GameObject* m : models) dino->MyDino.emplace_back(m);
    dino->MyDinoPlaces = places;
  }
  // The destructor's body runs before the members are destroyed, so PlayerPrefs lets go of the
  // store while it still exists.
  ~DinoLevel() { PlayerPrefs::Use(nullptr); }

  Dino_Obj& played() const { return *dino->MainDino_player; }
  // The angle of the forward vector about the vertical: 0 along +z and 90 along +x, in the range
  // -180 to 180. Compare two headings with AngleBetween, since a plain difference jumps by 360 at
  // the seam.
  float heading() const {
    const Vector3 f = rig->transform.forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }

  // Declaration order matters here: the engine is destroyed before the store declared above it,
  // and `input` needs an engine that is already constructed.
  std::unique_ptr<PrefsStore> prefs = PrefsStore::OpenInMemory();
  Engine engine;
  InputSystem& input = InputSystem::Ensure(engine);
  GameObject* joystick = nullptr;
  GameObject* places = nullptr;
  GameObject* rig = nullptr;
  std::vector<GameObject*> models;
  DinoController* dino = nullptr;
};

// The signed shortest turn, within -180 to 180. From 170 to -170 the plain difference is -340, and
// the remainder gives 20.
float AngleBetween(float from, float to) { return std::remainder(to - from, 360.0f); }

TEST(DinoController, SpeedAndAnimationStateFollowTheStick) {
  struct Case {
    int dinosaur;
    float v;
    float speed;  // units per second along the models' facing (+x of the rig)
    DinoState state;
  };
  // Each case first walks a frame, so a state that is kept reads Walk.
  const Case cases[] = {
      {0, 0.5f, 4.5f, DinoState::Walk},    // walking: 9 V
      {0, 0.9f, 12.15f, DinoState::Run},   // running: 15 V^2
      {3, 0.9f, 12.15f, DinoState::Walk},  // dinosaur 3 runs in the state it had
      {0, 0.7f, 0, DinoState::Walk},       // exactly 0.7: neither walks nor runs
      {0, -0.5f, -2.5f, DinoState::Walk},  // backing up: 5 |V|
  };
  // Each case gets a fresh level, so neither state nor position carries over. For V 0.9 the
  // running speed is 15 * 0.81 = 12.15, and for V -0.5 the backing speed is 5 * 0.5 = 2.5 against
  // the facing.
  for (const Case& c : cases) {
    SCOPED_TRACE("dinosaur " + std::to_string(c.dinosaur) + ", V " + std::to_string(c.v));
    DinoLevel level(c.dinosaur);
    level.input.SetPointer({100, 100}, true);  // a finger on the stick keeps the state from Idle
    level.engine.Frame(kFrame);
    level.input.SetAxis("Vertical", 0.5f);
    level.engine.Frame(kFrame);

    // Taken after the walking frame, so that only the 60 frames at the case's own V count towards
    // the distance.
    const Vector3 from = level.rig->transform.position();
    level.input.SetAxis("Vertical", c.v);
    level.engine.RunFrames(60, kFrame);
    // Projecting on the rig's right axis keeps the sign, so backing up gives a negative distance.
    // Horizontal stays untouched, so the axis does not turn during the measurement.
    const float moved = glm::dot(level.rig->transform.position() - from, level.rig->transform.right());
    EXPECT_NEAR(moved, c.speed, 1e-3);
    EXPECT_EQ(level.played().dinoState, c.state);
    EXPECT_EQ(level.models[static_cast<std::size_t>(c.dinosaur)]->GetComponent<Animator>()->GetInteger("AnimCount"),
              static_cast<int>(c.state));
    // DinoMovement follows the stick and not the speed: at V 0.7 its length is 7 although the rig
    // stands still.
    EXPECT_NEAR(glm::length(level.dino->DinoMovement), std::fabs(c.v) * 10, 1e-4);
  }
}

// The same V of 0.5 walks in the speed test, where a pointer is held down. Without one the state
// falls back to Idle.
TEST(DinoController, IdleWhenNothingIsHeld) {
  DinoLevel level;
  level.input.SetAxis("Vertical", 0.5f);  // a script holding the axis touches nothing
  level.engine.RunFrames(3, kFrame);
  EXPECT_EQ(level.played().dinoState, DinoState::Idle);
}

TEST(DinoController, BackingUpTurnsTheOtherWay) {
  struct Case {
    float v, h, degreesPerSecond;
  };
  // The turn is 60 H degrees per second, with its sign reversed while V is negative: H -0.5 gives
  // -30 going forward and +30 backing up.
  const Case cases[] = {{0.5f, -0.5f, -30}, {-0.5f, -0.5f, 30}, {0.5f, 0.5f, 30}, {-0.5f, 0.5f, -30}};
  for (const Case& c : cases) {
    SCOPED_TRACE("V " + std::to_string(c.v) + ", H " + std::to_string(c.h));
    DinoLevel level;
    Text* help = level.engine.CreateObject("HelpText")->AddComponent<Text>();
    level.dino->MyHelpText = help;
    level.engine.Frame(kFrame);
    const float before = level.heading();
    level.input.SetAxis("Vertical", c.v);
    level.input.SetAxis("Horizontal", c.h);
    level.engine.RunFrames(60, kFrame);
    EXPECT_NEAR(AngleBetween(before, level.heading()), c.degreesPerSecond, 0.05);
    // RotateSpeed keeps the stick's own sign; only the turn applied to the rig is reversed when
    // backing up.
    EXPECT_FLOAT_EQ(level.dino->RotateSpeed, c.h * 60);
    // Comparing floats with == is exact here, because 0.5 has an exact binary form and the values
    // come straight from the table. The help text shows V, H and RotateSpeed in that order.
    if (c.v == 0.5f && c.h == -0.5f) {
      EXPECT_EQ(help->text, "0.5  :: -0.5 ::: -30");
    }
  }
}

// V 0.5 alone gives Walk, as the speed test shows; it is the added H of -0.5 that turns the state
// into Run.
TEST(DinoController, TurningHardWhileGoingForwardAlsoRuns) {
  DinoLevel level;
  level.input.SetPointer({100, 100}, true);
  level.engine.Frame(kFrame);
  level.input.SetAxis("Vertical", 0.5f);
  level.input.SetAxis("Horizontal", -0.5f);
  level.engine.RunFrames(2, kFrame);
  EXPECT_EQ(level.played().dinoState, DinoState::Run);
}

TEST(DinoController, JumpIsLockedForOneSecond) {
  DinoLevel level;
  auto* body = level.rig->AddComponent<Rigidbody>();
  level.rig->AddComponent<BoxCollider>();
  body->mass = 100;
  // Without gravity only jumps change velocity.y, so it stays at 30 between presses and shows how
  // many jumps have landed.
  body->useGravity = false;
  level.engine.Frame(kFrame);

  level.input.SetKey(KeyCode::Space, true);
  level.engine.Frame(kFrame);
  level.input.SetKey(KeyCode::Space, false);
  level.engine.Frame(kFrame);  // the impulse lands in the next physics step
  EXPECT_NEAR(body->velocity.y, 30, 1e-3);

  // The second press comes about 21 frames after the jump, roughly 0.35 s, well inside the lock.
  level.engine.RunFrames(20, kFrame);
  level.input.PressVirtualButton("Jump");
  level.engine.RunFrames(2, kFrame);
  level.input.ReleaseVirtualButton("Jump");
  EXPECT_NEAR(body->velocity.y, 30, 1e-3) << "a second press within 1 s must not jump";

  // Now 63 frames, or 1.05 s, have passed since the jump, so the lock is over. The next press adds
  // another 30 to the 30 still there, giving 60.
  level.engine.RunFrames(40, kFrame);
  EXPECT_FALSE(level.dino->Is_Jump);
  level.input.PressVirtualButton("Jump");
  level.engine.RunFrames(2, kFrame);
  EXPECT_NEAR(body->velocity.y, 60, 1e-3);
}

TEST(DinoController, JoystickSitsWhereTheLayoutPutsIt) {
  const struct {
    int layout;
    Vector3 at;
  } cases[] = {{0, {0, 0, 0}}, {1, {1005, 20, 0}}};
  for (const auto& c : cases) {
    DinoLevel level(0, 2, c.layout);
    EXPECT_EQ(level.joystick->transform.position(), c.at) << "layout " << c.layout;
    // Switches the saved layout on a level that is already built; UpdateJoystickPos must read it
    // again. Indexing `cases` with 1 - c.layout works only while row i holds layout i.
    PlayerPrefs::SetInt(MyGameprefs::LeftHandControls, 1 - c.layout);
    DinoController::UpdateJoystickPos();
    EXPECT_EQ(level.joystick->transform.position(), cases[1 - c.layout].at) << "after switching from " << c.layout;
  }
}

TEST(DinoController, StartsAtTheLevelsStartPointTurningOnlyForLevelOne) {
  const struct {
    int level;
    int startPoint;  // 0-based child of MyDinoPlaces
    float heading;
    bool error;
  } cases[] = {{1, 0, 90, false}, {2, 1, 10, false}, {20, 19, 10, false}, {21, 19, 10, true}};
  // Level 1 takes the start point's heading of 90, while the others keep the rig's own 10. Level
  // 21 exceeds the twenty start points, so it uses the last one, child 19, and logs an error.
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    LogCapture::Clear();
    DinoLevel level(0, c.level);
    GameObject* start = level.places->GetChild(c.startPoint);
    EXPECT_EQ(level.rig->transform.position(), start->transform.position());
    EXPECT_TRUE(start->activeSelf());
    EXPECT_NEAR(AngleBetween(c.heading, level.heading()), 0, 1e-3);
    EXPECT_EQ(LogCapture::Contains("has no start point"), c.error);
  }
}

TEST(DinoController, PlaysTheSelectedDinosaurOrDinosaurZero) {
  const struct {
    int selected, played;
  } cases[] = {{2, 2}, {4, 4}, {5, 0}, {-1, 0}};
  // The five models allow 0 to 4. Both 5 and -1 fall outside, so dinosaur 0 is played and the log
  // says so.
  for (const auto& c : cases) {
    SCOPED_TRACE("selected " + std::to_string(c.selected));
    LogCapture::Clear();
    DinoLevel level(c.selected);
    EXPECT_EQ(level.dino->DinoCount, c.played);
    EXPECT_EQ(level.dino->MainDino_player.get(), level.models[static_cast<std::size_t>(c.played)]->GetComponent<Dino_Obj>());
    EXPECT_TRUE(level.models[static_cast<std::size_t>(c.played)]->activeSelf());
    EXPECT_EQ(LogCapture::Contains("no dinosaur model"), c.selected != c.played);
  }
}

TEST(DinoController, FailedLevelIgnoresInput) {
  DinoLevel level;
  auto* timer = level.engine.CreateObject("Timer")->AddComponent<GameTimerHandler>();
  timer->Is_LevelFail = true;
  // This frame comes before the position is read, so anything the controller does on its first
  // frame is not mistaken for movement.
  level.engine.Frame(kFrame);
  const Vector3 from = level.rig->transform.position();
  level.input.SetAxis("Vertical", 0.9f);
  level.input.SetKey(KeyCode::Space, true);
  level.engine.RunFrames(10, kFrame);
  EXPECT_EQ(level.rig->transform.position(), from);
  EXPECT_FALSE(level.dino->Is_Jump);
}

TEST(DinoController, WallWithoutABodyComesLooseOnContact) {
  DinoLevel level;
  GameObject* wall = level.engine.CreateObject("wall");
  wall->tag = "Wall";
  GameObject* lamp = level.engine.CreateObject("lamp");
  // Calls the handler directly, without a physics step. The tag decides: the wall gains a
  // Rigidbody and the untagged lamp does not.
  level.dino->OnCollisionEnter(Collision{wall});
  level.dino->OnCollisionEnter(Collision{lamp});
  EXPECT_NE(wall->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(lamp->GetComponent<Rigidbody>(), nullptr);
}

TEST(DinoController, JumpButtonJumpsForAFingerOnItsPicture) {
  DinoLevel level;
  GameObject* button = level.engine.CreateObject("JumpBtn");
  button->transform.SetPosition({1150, 150, 0});
  button->AddComponent<Image>()->size = {100, 100};
  button->AddComponent<JumpButton>()->_dino = level.dino;
  level.engine.Frame(kFrame);

  // This touch lies 150 to the left of the button and must do nothing. It is not lifted, so the
  // next touch, 30 off the button's position on both axes, also shows that a second finger can
  // jump.
  level.input.QueueTouch(TouchPhase::Began, {1000, 150}, 0);
  level.engine.Frame(kFrame);
  EXPECT_FALSE(level.dino->Is_Jump);
  level.input.QueueTouch(TouchPhase::Began, {1180, 180}, 1);
  level.engine.Frame(kFrame);
  EXPECT_TRUE(level.dino->Is_Jump);
}

TEST(DinoController, ButtonPictureShowsWhileItsVirtualButtonIsDown) {
  DinoLevel level;
  GameObject* button = level.engine.CreateObject("NextCamera");
  // Kept hidden while it is assembled, so that the components are enabled only once buttonName and
  // the textures are set.
  button->SetActive(false);
  auto* picture = button->AddComponent<ScreenPicture>();
  picture->pixelInset = {100, 600, 80, 80};
  picture->texture = "cam_idle";
  button->AddComponent<ButtonB>()->buttonName = "NextCamera";
  auto* swap = button->AddComponent<ButtonDownTextureChange>();
  swap->idleTexture = "cam_idle";
  swap->activeTexture = "cam_down";
  button->SetActive(true);

  // The picture spans x 100 to 180 and y 600 to 680, so this point is its centre.
  level.input.SetPointer({140, 640}, true);
  level.engine.RunFrames(2, kFrame);
  EXPECT_TRUE(CrossPlatformInput::GetButton("NextCamera"));
  EXPECT_EQ(picture->texture, "cam_down");
  level.input.SetPointer({400, 300}, false);  // released wherever the pointer is
  level.engine.RunFrames(2, kFrame);
  EXPECT_FALSE(CrossPlatformInput::GetButton("NextCamera"));
  EXPECT_EQ(picture->texture, "cam_idle");

  // Hiding the button also takes its virtual button out of the input system.
  button->SetActive(false);
  EXPECT_FALSE(level.input.VirtualButtonExists("NextCamera"));
}

TEST(DinoRunUpgrade, AnimatesForAMomentEachTimeItIsShown) {
  Engine engine;
  GameObject* model = engine.CreateObject("Dino");
  model->SetActive(false);
  auto* animator = model->AddComponent<Animator>();
  model->AddComponent<DinoRunUpgrade>()->stopAnimIn = 0.5f;
  // The second round checks that showing the model again restarts both the animator and the
  // countdown. 32 frames last 0.533 s, just past the 0.5 s limit.
  for (int show = 0; show < 2; ++show) {
    model->SetActive(true);
    EXPECT_TRUE(animator->enabled());
    engine.RunFrames(32, kFrame);
    EXPECT_FALSE(animator->enabled());
    model->SetActive(false);
  }
}

// This game's dinosaur models carry their animator on the rig below the model's root (the level
// builds them so, and Dino_Obj looks there), so that is the animator to stop.
TEST(DinoRunUpgrade, StopsTheAnimatorOnTheModelsRig) {
  Engine engine;
  GameObject* model = engine.CreateObject("Dino");
  model->SetActive(false);
  // The root itself has no Animator here, so the component has to find the one on the child
  // object.
  auto* animator = engine.CreateObject("DinoRig", model)->AddComponent<Animator>();
  model->AddComponent<DinoRunUpgrade>()->stopAnimIn = 0.5f;
  for (int show = 0; show < 2; ++show) {
    SCOPED_TRACE("showing " + std::to_string(show + 1));
    model->SetActive(true);
    EXPECT_TRUE(animator->enabled());
    engine.RunFrames(32, kFrame);
    EXPECT_FALSE(animator->enabled()) << "the model's animator still plays after stopAnimIn";
    model->SetActive(false);
  }
}

}  // namespace
}  // namespace ds
