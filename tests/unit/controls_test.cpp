/*
 * Runs the control layout choice, the pause page and the map's zoom and panning in a small engine
 * with preferences kept in memory. ControlsTest owns the engine, the input and the joystick, and
 * the pause page and map fixtures build on it. Layout tests compare the saved preference with the
 * joystick's position, while map tests set the pointer, run a frame and read the camera. The
 * preference store in use and GamePlayScript::dragBegin are shared beyond a single test, so the
 * fixture's destructor resets both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "controls/ChangeControls.h"
#include "controls/MoveMap.h"
#include "controls/PauseScript.h"
#include "controls/SwipeHandler.h"
#include "level/GamePlayScript.h"
#include "level/PlayArea.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/prefs_store.h"
#include "platform/ui.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {

constexpr double kFrame = 1.0 / 60;
const Vector3 kLeftHandStick{0, 0, 0}, kRightHandStick{1005, 20, 0};

// The comparison allows for rounding in float positions; the macro keeps the reported line at the
// caller.
#define EXPECT_VEC_NEAR(a, b) EXPECT_LT(glm::distance((a), (b)), 1e-4f) << FormatVector(a) << " vs " << FormatVector(b)

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() {
    PlayerPrefs::Use(prefs.get());
    joystick = engine.CreateObject("Joystick");
    // This is neither layout's position, so a joystick found at one of them must have been moved
    // there by the code under test.
    joystick->transform.SetPosition({500, 500, 0});
  }
  ~ControlsTest() override {
    GamePlayScript::dragBegin = false;
    PlayerPrefs::Use(nullptr);
  }
  // A saved 0 puts the joystick at the left-hand position and a 1 at the right-hand one, whatever
  // the key's name suggests.
  static int Layout() { return PlayerPrefs::GetInt(MyGameprefs::LeftHandControls); }
  // The starting state is set without notifying listeners, so setting up a toggle never counts as
  // a tap.
  Toggle* MakeToggle(const std::string& name, bool on) {
    Toggle* t = engine.CreateObject(name)->AddComponent<Toggle>();
    t->SetIsOnWithoutNotify(on);
    return t;
  }
  static int LinesWith(const std::string& fragment) {
    const auto& lines = LogCapture::Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
      return l.text.find(fragment) != std::string::npos;
    }));
  }

  std::unique_ptr<PrefsStore> prefs = PrefsStore::OpenInMemory();
  Engine engine;
  // Members are initialised in the order they are declared, so engine has to stay above input.
  InputSystem& input = InputSystem::Ensure(engine);
  GameObject* joystick = nullptr;
};

TEST_F(ControlsTest, ContinueSavesTheToggledLayoutConfirmsThePanelAndStartsTheLevel) {
  // One toggle on selects its own layout, both on select the right-hand one, and both off keep
  // what was saved. With left on and 1 saved, for example, the result is 0.
  const struct {
    bool left, right;
    int saved, expected;
  } cases[] = {{false, false, 1, 1}, {false, false, 0, 0}, {true, false, 1, 0}, {false, true, 0, 1}, {true, true, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("left " + std::to_string(c.left) + ", right " + std::to_string(c.right) + ", saved " +
                 std::to_string(c.saved));
    PlayerPrefs::SetInt(MyGameprefs::LeftHandControls, c.saved);
    // Cleared first, so the 1 read later can only come from the Continue button's handler.
    PlayerPrefs::SetInt(MyGameprefs::ShowControls, 0);
    auto* area = engine.CreateObject("PlayArea")->AddComponent<PlayArea>();
    GameObject* panel = engine.CreateObject("ChangeControlsPanel");
    auto* controls = panel->AddComponent<ChangeControls>();
    controls->leftHandToggle = MakeToggle("Left", c.left);
    controls->rightHandToggle = MakeToggle("Right", c.right);

    controls->ContinueBtnclicked();
    EXPECT_EQ(Layout(), c.expected);
    EXPECT_EQ(PlayerPrefs::GetInt(MyGameprefs::ShowControls), 1);
    EXPECT_EQ(joystick->transform.position(), c.expected == 1 ? kRightHandStick : kLeftHandStick);
    EXPECT_TRUE(area->Is_GameStarted);
    EXPECT_FALSE(panel->activeSelf());
    engine.Destroy(area->gameObject());
    engine.Frame(kFrame);
  }
}

// The pause page with both toggles bound to its handler, as the scene binds them.
class PausePageTest : public ControlsTest {
 protected:
  void MakePage(int saved, bool leftOn, bool rightOn) {
    PlayerPrefs::SetInt(MyGameprefs::LeftHandControls, saved);
    page = engine.CreateObject("PausePage");
    // The page stays hidden while its toggles are assigned, so showing it in the test is the first
    // time it appears with them in place.
    page->SetActive(false);
    pause = page->AddComponent<PauseScript>();
    left = MakeToggle("LeftHandToggle", leftOn);
    right = MakeToggle("RightHandToggle", rightOn);
    // Both toggles call the same handler, which is told on or off but not which toggle changed.
    // The lambda copies the pointer, so it keeps to this page's script when the fixture's member
    // is replaced.
    for (Toggle* t : {left, right}) t->AddListener([p = pause](bool on) { p->ToggleChanged(on ? 1 : 0); });
    pause->LeftHandToggle = left;
    pause->rightHandToggle = right;
  }
  // Unlike the setup, SetIsOn does notify, so the page's handler runs as it would for a player's
  // tap.
  void Tap(Toggle* t) { t->SetIsOn(!t->isOn()); }

  GameObject* page = nullptr;
  PauseScript* pause = nullptr;
  Toggle* left = nullptr;
  Toggle* right = nullptr;
};

TEST_F(PausePageTest, ChangesSelectLeftThenRightWhateverWasSavedOrTapped) {
  MakePage(1, false, true);
  page->SetActive(true);
  EXPECT_EQ(joystick->transform.position(), kRightHandStick);

  LogCapture::Clear();
  Tap(right);  // turning the right toggle off still selects the left-hand layout first
  EXPECT_EQ(Layout(), 0);
  EXPECT_TRUE(left->isOn());
  EXPECT_FALSE(right->isOn());
  EXPECT_EQ(joystick->transform.position(), kLeftHandStick);
  EXPECT_EQ(LinesWith("Value : "), 1) << "the handler's own toggle changes are not further change events";

  Tap(right);
  EXPECT_EQ(Layout(), 1);
  EXPECT_FALSE(left->isOn());
  EXPECT_TRUE(right->isOn());
  EXPECT_EQ(joystick->transform.position(), kRightHandStick);

  Tap(right);  // the turn does not restart when the page is shown again
  page->SetActive(false);
  page->SetActive(true);
  // This is the fourth change. The choices alternate left, right, left, right, so it selects 1
  // although the left toggle was tapped, and the index is back at 0.
  Tap(left);
  EXPECT_EQ(Layout(), 1);
  EXPECT_EQ(pause->controllsIndex, 0);
}

TEST_F(PausePageTest, ShowingThePageMakesTheTogglesShowTheSavedLayout) {
  // Some cases start with toggles that contradict the saved layout or are both off. The saved
  // value must win and stay unchanged.
  const struct {
    int saved;
    bool leftOn, rightOn;
  } cases[] = {{0, false, true}, {1, true, false}, {0, false, false}, {1, false, false}, {0, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("saved " + std::to_string(c.saved) + ", toggles " + std::to_string(c.leftOn) + std::to_string(c.rightOn));
    MakePage(c.saved, c.leftOn, c.rightOn);
    page->SetActive(true);
    EXPECT_EQ(Layout(), c.saved);
    EXPECT_EQ(left->isOn(), c.saved == 0);
    EXPECT_EQ(right->isOn(), c.saved == 1);
    EXPECT_EQ(joystick->transform.position(), c.saved == 1 ? kRightHandStick : kLeftHandStick);
  }
}

class MapTest : public ControlsTest {
 protected:
  MapTest() {
    map = engine.CreateObject("BigMapCam")->AddComponent<Camera>();
    map->orthographic = true;
    map->transform().SetPosition({10, 500, 20});
    map2 = engine.CreateObject("BigMap2Cam")->AddComponent<Camera>();
    map2->orthographic = true;
  }
  // The size is set before the component is added and a frame is run, because the starting swipe
  // speed is derived from it.
  SwipeHandler* MakeSwipe(float size) {
    map->orthographicSize = map2->orthographicSize = size;
    auto* swipe = engine.CreateObject("SwipeArea")->AddComponent<SwipeHandler>();
    swipe->bigMapView = map;
    swipe->bigMap2View = map2;
    engine.Frame(kFrame);
    return swipe;
  }
  // Movement is the difference between two frames, so a drag takes at least two calls. A move of
  // 100 pointer units reads as 10 on "Mouse X".
  void Point(Vector2 at, bool down) {
    input.SetPointer(at, down);
    engine.Frame(kFrame);
  }

  Camera* map = nullptr;
  Camera* map2 = nullptr;
};

TEST_F(MapTest, ZoomStepsByFiftyBetweenFiftyAndFiveHundred) {
  // Five presses take 300 down to 50 and a sixth changes nothing; four take it up to 500.
  const struct {
    float size;
    const char* button;
    int presses;
    float reached;
  } cases[] = {{50, "ZoomIn", 1, 50}, {500, "ZoomOut", 1, 500}, {300, "ZoomIn", 5, 50}, {300, "ZoomOut", 4, 500},
               {300, "ZoomIn", 6, 50}, {300, "ZoomIn", 1, 250}};
  GameObject* zoomIn = engine.CreateObject("ZoomIn");
  GameObject* zoomOut = engine.CreateObject("ZoomOut");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.presses) + " from " + std::to_string(c.size));
    SwipeHandler* swipe = MakeSwipe(c.size);
    EXPECT_FLOAT_EQ(swipe->SwipeSpeed, c.size * 0.02f);
    for (int i = 0; i < c.presses; ++i) swipe->ButtonClick(std::string(c.button) == "ZoomIn" ? zoomIn : zoomOut);
    EXPECT_FLOAT_EQ(map->orthographicSize, c.reached);
    EXPECT_FLOAT_EQ(map2->orthographicSize, c.reached);
    // The factor is 0.02 at the start and 0.03 after a button press, even one stopped by a limit:
    // at size 50 the speed goes from 1 to 1.5.
    EXPECT_FLOAT_EQ(swipe->SwipeSpeed, c.reached * 0.03f);
    engine.Destroy(swipe->gameObject());
  }
}

TEST_F(MapTest, DragMovesTheMapOnlyWhileDragBeginIsSetEvenWithGameTimeStopped) {
  SwipeHandler* swipe = MakeSwipe(300);  // pans 6 units per pointer unit
  engine.SetTimeScale(0);
  Point({600, 400}, true);
  Point({700, 400}, true);  // "Mouse X" 10, but the map is not being dragged
  EXPECT_VEC_NEAR(map->transform().position(), Vector3(10, 500, 20));

  GamePlayScript::dragBegin = true;
  Point({650, 380}, true);  // -5, -2 from here on
  // The map moves against the drag, and vertical movement goes to z: 5 x 6 = 30 and 2 x 6 = 12,
  // added to the start of (10, 500, 20).
  EXPECT_VEC_NEAR(swipe->curScreenPoint, Vector3(30, 0, 12));
  EXPECT_VEC_NEAR(map->transform().position(), Vector3(40, 500, 32));
  Point({650, 380}, false);

  Point({100, 100}, true);  // a new press starts from where the map is now
  Point({90, 100}, true);
  // Only the 10 units moved since the new press count, giving 1 x 6 on top of 40. The jump from
  // (650, 380) is ignored.
  EXPECT_VEC_NEAR(map->transform().position(), Vector3(46, 500, 32));
}

TEST_F(MapTest, MoveMapPansOnlyForPressesOnItsOwnObject) {
  EventSystem::Ensure(engine);
  GameObject* surface = engine.CreateObject("MapSurface");
  surface->transform.SetPosition({640, 400, 0});
  surface->AddComponent<Image>()->size = {200, 200};
  surface->AddComponent<MoveMap>()->bigMapView = map;

  Point({100, 100}, true);  // outside the surface
  Point({120, 90}, true);
  Point({120, 90}, false);
  EXPECT_VEC_NEAR(map->transform().position(), Vector3(10, 500, 20));

  Point({640, 400}, true);
  Point({660, 390}, true);  // "Mouse X" 2, "Mouse Y" -1, 25 units each
  // The drag is again reversed: 10 - 2 x 25 = -40 on x and 20 + 1 x 25 = 45 on z, with the height
  // unchanged.
  EXPECT_VEC_NEAR(map->transform().position(), Vector3(-40, 500, 45));
}

}  // namespace
}  // namespace ds
