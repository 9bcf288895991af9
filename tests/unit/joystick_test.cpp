#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/joystick.h"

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
    engine.Frame(1.0 / 60);
  }
  void Touch(TouchPhase phase, float x, float y, int finger = 0) {
    input.QueueTouch(phase, {x, y}, finger);
    engine.Frame(1.0 / 60);
  }
  Vector2 Axes() const { return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}; }

  Engine engine;
  InputSystem& input = InputSystem::Ensure(engine);
  OnScreenJoystick* stick = nullptr;
};

TEST_F(JoystickTest, HeldFingerDrivesBothAxesClampedToTheUnitCircleAndReleaseZeroesThem) {
  Touch(TouchPhase::Began, 250, 170);
  EXPECT_TRUE(stick->held());
  EXPECT_FLOAT_EQ(Axes().x, 0.5f);
  EXPECT_FLOAT_EQ(Axes().y, -0.3f);

  // Leaving the area keeps the hold; the value stops at the rim.
  Touch(TouchPhase::Moved, 600, 600);
  EXPECT_NEAR(Axes().x, std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(Axes().y, std::sqrt(0.5f), 1e-5);

  Touch(TouchPhase::Ended, 600, 600);
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(Axes(), Vector2(0, 0));
}

TEST_F(JoystickTest, HoldMustBeginInsideTheArea) {
  Touch(TouchPhase::Began, 50, 50);
  Touch(TouchPhase::Moved, 250, 200);
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(Axes(), Vector2(0, 0));
}

TEST_F(JoystickTest, LeavesAxesThatSomethingElseHoldsAloneWhileUntouched) {
  input.SetAxis("Vertical", 0.9f);
  engine.RunFrames(3);
  EXPECT_FLOAT_EQ(Axes().y, 0.9f);

  // Once a hold ends the stick has its say (0), then goes quiet again.
  Touch(TouchPhase::Began, 200, 200);
  EXPECT_FLOAT_EQ(Axes().y, 0);
  Touch(TouchPhase::Ended, 200, 200);
  input.SetAxis("Horizontal", -0.4f);
  engine.RunFrames(3);
  EXPECT_FLOAT_EQ(Axes().x, -0.4f);
}

TEST_F(JoystickTest, SecondFingerOnTheStickWorksWhileTheFirstHoldsSomethingElse) {
  Touch(TouchPhase::Began, 1000, 400, 0);
  Touch(TouchPhase::Began, 200, 300, 1);
  EXPECT_FLOAT_EQ(Axes().y, 1.0f);
  Touch(TouchPhase::Ended, 1000, 400, 0);
  EXPECT_TRUE(stick->held()) << "the stick follows its own finger only";
  Touch(TouchPhase::Ended, 200, 300, 1);
  EXPECT_FALSE(stick->held());
}

TEST_F(JoystickTest, PointerWorksWithoutTouchesAndMovingTheObjectMovesTheArea) {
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
  stick->gameObject()->SetActive(false);
  EXPECT_EQ(Axes(), Vector2(0, 0));
}

}  // namespace
}  // namespace ds
