/*
 * Drives an on-screen joystick with queued touches and pointer states, then checks what it reports
 * as held and what it leaves on the Horizontal and Vertical axes. Each helper feeds one input and
 * runs one engine frame, so the axes can be read as soon as it returns. The JoystickTest cases put
 * the stick in a bare engine and cover the value, the hold and its release. The JoystickOnPage
 * cases put the same stick on a canvas and check which widgets take a press from it. The axes are
 * read through the static Input calls, while input is fed through the InputSystem tied to the
 * test's engine.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/ui.h"

namespace ds {
namespace {

// A 200 x 200 stick with its corner at (100, 100): centre (200, 200), radius 100.
class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* o = engine.CreateObject("Joystick");
    o->transform.SetPosition({100, 100, 0});
    stick = o->AddComponent<OnScreenJoystick>();
    stick->area = {0, 0, 200, 200};
    // One frame passes before the first touch, so each test meets a stick that has already been
    // through the frame loop.
    engine.Frame(1.0 / 60);
  }
  void Touch(TouchPhase phase, float x, float y, int finger = 0) {
    input.QueueTouch(phase, {x, y}, finger);
    engine.Frame(1.0 / 60);
  }
  Vector2 Axes() const { return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}; }

  // Declared before input, because members are initialised in declaration order and Ensure needs a
  // constructed engine.
  Engine engine;
  InputSystem& input = InputSystem::Ensure(engine);
  OnScreenJoystick* stick = nullptr;
};

// The press is 50 right of the centre and 30 towards smaller y; divided by the radius of 100 that
// gives 0.5 and -0.3.
TEST_F(JoystickTest, HeldFingerDrivesBothAxesClampedToTheUnitCircleAndReleaseZeroesThem) {
  Touch(TouchPhase::Began, 250, 170);
  EXPECT_TRUE(stick->held());
  EXPECT_FLOAT_EQ(Axes().x, 0.5f);
  EXPECT_FLOAT_EQ(Axes().y, -0.3f);

  // Leaving the area keeps the hold; the value stops at the rim.
  Touch(TouchPhase::Moved, 600, 600);
  // The offset (400, 400) is (4, 4) in radii, well beyond length 1, so it is scaled back along its
  // direction to about 0.707 on each axis.
  EXPECT_NEAR(Axes().x, std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(Axes().y, std::sqrt(0.5f), 1e-5);

  Touch(TouchPhase::Ended, 600, 600);
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(Axes(), Vector2(0, 0));
}

TEST_F(JoystickTest, HoldMustBeginInsideTheArea) {
  Touch(TouchPhase::Began, 50, 50);
  // This point is inside the area and would read 0.5 on Horizontal if a finger could take hold by
  // sliding in.
  Touch(TouchPhase::Moved, 250, 200);
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(Axes(), Vector2(0, 0));
}

TEST_F(JoystickTest, LeavesAxesThatSomethingElseHoldsAloneWhileUntouched) {
  // The value is set once and must survive three frames; a stick that wrote its zero while idle
  // would wipe it.
  input.SetAxis("Vertical", 0.9f);
  engine.RunFrames(3);
  EXPECT_FLOAT_EQ(Axes().y, 0.9f);

  // Once a hold ends the stick has its say (0), then goes quiet again.
  Touch(TouchPhase::Began, 200, 200);
  EXPECT_FLOAT_EQ(Axes().y, 0);
  Touch(TouchPhase::Ended, 200, 200);
  // Set after the frame that handled the release, so the zero written for the ended hold cannot
  // overwrite it.
  input.SetAxis("Horizontal", -0.4f);
  engine.RunFrames(3);
  EXPECT_FLOAT_EQ(Axes().x, -0.4f);
}

TEST_F(JoystickTest, SecondFingerOnTheStickWorksWhileTheFirstHoldsSomethingElse) {
  // Finger 0 lands outside the stick's area and stays down, so finger 1 has to be picked up
  // although it is not the first. Its point (200, 300) is exactly one radius from the centre,
  // hence 1.0.
  Touch(TouchPhase::Began, 1000, 400, 0);
  Touch(TouchPhase::Began, 200, 300, 1);
  EXPECT_FLOAT_EQ(Axes().y, 1.0f);
  Touch(TouchPhase::Ended, 1000, 400, 0);
  EXPECT_TRUE(stick->held()) << "the stick follows its own finger only";
  Touch(TouchPhase::Ended, 200, 300, 1);
  EXPECT_FALSE(stick->held());
}

TEST_F(JoystickTest, PointerWorksWithoutTouchesAndMovingTheObjectMovesTheArea) {
  // With the corner at (1005, 20) the centre becomes (1105, 120), so a pointer 50 to its left
  // reads -0.5.
  stick->gameObject()->transform.SetPosition({1005, 20, 0});
  input.SetPointer({1105 - 50, 120}, true);
  engine.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(Axes().x, -0.5f);
  input.SetPointer({1105 - 50, 120}, false);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(Axes(), Vector2(0, 0));
}

TEST_F(JoystickTest, HidingTheStickMidHoldReleasesIt) {
  Touch(TouchPhase::Began, 300, 200);
  EXPECT_FLOAT_EQ(Axes().x, 1.0f);
  // No frame runs between hiding and the check, so the axes must be zeroed by the deactivation
  // itself and not by a later update.
  stick->gameObject()->SetActive(false);
  EXPECT_EQ(Axes(), Vector2(0, 0));
}

// The stick on an interface canvas, as a level builds it: the same 200 x 200 area, centre
// (200, 200), with pages and buttons around it.
struct StickOnPage {
  StickOnPage() {
    hud = Canvas("Hud", 0);
    stickObject = engine.CreateObject("Joystick", hud);
    stickObject->transform.SetPosition({100, 100, 0});
    stick = stickObject->AddComponent<OnScreenJoystick>();
    stick->area = {0, 0, 200, 200};
    engine.Frame(1.0 / 60);
  }
  GameObject* Canvas(const char* name, int sortingOrder) {
    GameObject* o = engine.CreateObject(name);
    // The ds:: prefix is needed because the member function Canvas hides the component type of
    // that name inside this struct.
    o->AddComponent<ds::Canvas>()->sortingOrder = sortingOrder;
    return o;
  }
  // Works for any component with a size member. The caller may change the returned widget before
  // the next frame, as the cases do with alpha and raycastTarget.
  template <class W>
  W* Add(const char* name, GameObject* parent, Vector2 centre, Vector2 size) {
    GameObject* o = engine.CreateObject(name, parent);
    o->transform.SetPosition({centre.x, centre.y, 0});
    W* w = o->AddComponent<W>();
    w->size = size;
    return w;
  }
  // Centred on (640, 400) at 1280 x 800, it spans (0, 0) to (1280, 800) and so covers the whole
  // stick.
  Image* FullPage(GameObject* canvas) { return Add<Image>("Page", canvas, {640, 400}, {1280, 800}); }
  void Touch(TouchPhase phase, float x, float y, int finger = 0) {
    input.QueueTouch(phase, {x, y}, finger);
    engine.Frame(1.0 / 60);
  }
  void Pointer(float x, float y, bool down) {
    input.SetPointer({x, y}, down);
    engine.Frame(1.0 / 60);
  }

  Engine engine;
  InputSystem& input = InputSystem::Ensure(engine);
  GameObject* hud = nullptr;
  GameObject* stickObject = nullptr;
  OnScreenJoystick* stick = nullptr;
};

TEST(JoystickOnPage, PressLandingOnAWidgetDrawnOverTheStickNeverReachesIt) {
  struct Case {
    const char* what;
    std::function<void(StickOnPage&)> build;
    bool stickHolds;
  };
  // The hud canvas has sorting order 0, so 10 puts a page above the stick and -1 puts it below.
  const Case cases[] = {
      {"a full page on a canvas sorted above", [](StickOnPage& t) { t.FullPage(t.Canvas("Pages", 10)); },
       false},
      {"an invisible full page (a shield)",
       [](StickOnPage& t) { t.FullPage(t.Canvas("Pages", 10))->SetAlpha(0); }, false},
      {"a button drawn after the stick on its canvas",
       [](StickOnPage& t) { t.Add<Button>("Jump", t.hud, {250, 250}, {100, 100}); }, false},
      {"a button on the stick itself",
       [](StickOnPage& t) { t.Add<Button>("StickButton", t.stickObject, {250, 250}, {60, 60}); }, false},
      {"the page hidden",
       [](StickOnPage& t) { t.FullPage(t.Canvas("Pages", 10))->gameObject()->SetActive(false); }, true},
      {"the page under a disabled canvas",
       [](StickOnPage& t) {
         GameObject* pages = t.Canvas("Pages", 10);
         t.FullPage(pages);
         // Only the canvas component is switched off; the page object stays active, unlike in the
         // case before.
         pages->GetComponent<ds::Canvas>()->SetEnabled(false);
       },
       true},
      {"a page on a canvas sorted below", [](StickOnPage& t) { t.FullPage(t.Canvas("Backdrop", -1)); }, true},
      {"a label over the stick that lets taps through",
       [](StickOnPage& t) { t.Add<Text>("Hint", t.hud, {200, 200}, {300, 300})->raycastTarget = false; },
       true},
      {"the stick's own picture",
       [](StickOnPage& t) { t.Add<Image>("Knob", t.stickObject, {250, 250}, {90, 90}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh engine per case keeps one case's widgets and holds out of the next.
    StickOnPage t;
    c.build(t);
    t.Touch(TouchPhase::Began, 250, 250);
    EXPECT_EQ(t.stick->held(), c.stickHolds) << "a finger";
    // The press is 50 past the centre on both axes; (0.5, 0.5) has length 0.71, so no clamping
    // applies.
    EXPECT_EQ(Input::GetAxis("Vertical"), c.stickHolds ? 0.5f : 0.0f);
    // The finger is lifted first, so the pointer check starts with nothing held.
    t.Touch(TouchPhase::Ended, 250, 250);
    t.Pointer(250, 250, true);
    EXPECT_EQ(t.stick->held(), c.stickHolds) << "the pointer";
    t.Pointer(250, 250, false);
    EXPECT_FALSE(t.stick->held());
  }
}

TEST(JoystickOnPage, HoldBegunOnTheStickKeepsDrivingOverWidgetsItMeets) {
  StickOnPage t;
  t.Add<Button>("Jump", t.hud, {500, 200}, {100, 100});
  t.Touch(TouchPhase::Began, 200, 200);
  // 300 right of the centre, clamped to 1.0; the button spans x 450 to 550, so a new press here
  // would land on it.
  t.Touch(TouchPhase::Moved, 500, 200);  // onto the button
  EXPECT_TRUE(t.stick->held());
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  // The page now covers the stick too, yet the hold goes on: widgets matter when a press begins,
  // not while it moves.
  t.FullPage(t.Canvas("Pages", 10));  // a page opens under the finger
  t.Touch(TouchPhase::Moved, 200, 250);
  EXPECT_TRUE(t.stick->held());
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
  t.Touch(TouchPhase::Ended, 200, 250);
  EXPECT_FALSE(t.stick->held());
  // With the page up, a new press on the stick area is the page's.
  t.Touch(TouchPhase::Began, 200, 250);
  EXPECT_FALSE(t.stick->held());
}

}  // namespace
}  // namespace ds
