/*
 * Feeds raw key, pointer, axis, touch and virtual-button changes into the input system and checks
 * what game code reads back through the static Input, CrossPlatformInput and Screen calls. The
 * usual path is feed, run one engine frame, read: the frame turns queued changes into held states
 * and one-frame edges. Virtual buttons differ in part, as their held state is readable at once and
 * only their edges wait. The last test does without the fixture, because it needs first no engine
 * and then an engine without input.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"

namespace ds {
namespace {

class InputTest : public ::testing::Test {
 protected:
  Engine engine;
  // Members are built in declaration order, so engine must stay above this line: Ensure is given
  // it to attach the input system.
  InputSystem& input = InputSystem::Ensure(engine);
  void Step() { engine.Frame(1.0 / 60); }
};

TEST_F(InputTest, KeyDownAndUpAreTrueForExactlyOneFrame) {
  struct Row {
    std::optional<bool> feed;  // empty: feed nothing before the frame
    bool held, down, up;
  };
  // One row per frame: press, two idle frames, release, idle. Down is true only in the first and
  // up only in the fourth, while held covers the three frames before the release.
  const Row rows[] = {
      {true, true, true, false},   {{}, true, false, false},  {{}, true, false, false},
      {false, false, false, true}, {{}, false, false, false},
  };
  for (KeyCode key : {KeyCode::Space, KeyCode::Escape}) {
    int frame = 0;
    for (const Row& r : rows) {
      if (r.feed) input.SetKey(key, *r.feed);
      Step();
      SCOPED_TRACE("key " + std::to_string(static_cast<int>(key)) + " frame " + std::to_string(frame++));
      EXPECT_EQ(Input::GetKey(key), r.held);
      EXPECT_EQ(Input::GetKeyDown(key), r.down);
      EXPECT_EQ(Input::GetKeyUp(key), r.up);
    }
  }
  EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));  // other keys untouched
}

TEST_F(InputTest, AKeyTappedBetweenFramesIsHeldForOneFrame) {
  input.SetKey(KeyCode::Space, true);
  // Both changes arrive before one frame. If only the latest state were kept, the tap would
  // vanish; instead the frame shows the press, and the release comes out in the next one, with
  // nothing more fed.
  input.SetKey(KeyCode::Space, false);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::anyKey());
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, PointerButtonEdgesAndMouseAxes) {
  // Gives the pointer a known earlier place with the button up. The press then lands 200 pixels to
  // the right, which a plain difference would report as a large movement.
  input.SetPointer({100, 100}, false);
  Step();
  input.SetPointer({300, 200}, true);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), Vector3(300, 200, 0));
  // The jump to the press point is not movement.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0);

  // Moves 20 pixels right and 20 down. The axes report a tenth of the pixels, so 2 and -2, and
  // fall back to 0 in a frame without movement.
  input.MovePointer({320, 180});
  Step();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);

  input.SetPointer({320, 180}, false);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, HeldAxesAreClampedAndWinOverTheArrows) {
  // Values are limited to -1 to 1. The last row also leaves Horizontal held at -0.7 for the arrow
  // checks after the loop.
  const std::pair<float, float> rows[] = {{0.25f, 0.25f}, {2, 1}, {-3, -1}, {-0.7f, -0.7f}};
  for (auto [fed, seen] : rows) {
    input.SetAxis("Horizontal", fed);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), seen) << fed;
    EXPECT_FLOAT_EQ(CrossPlatformInput::GetAxis("Horizontal"), seen) << fed;
  }
  input.SetKey(KeyCode::UpArrow, true);
  input.SetKey(KeyCode::RightArrow, true);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);         // nothing holds it: the arrow drives it
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.7f);  // held until changed
  // Zero lets go of the axis, after which the right arrow, still down, drives it to 1.
  input.SetAxis("Horizontal", 0);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
}

struct TouchStep {
  std::vector<Touch> feed;  // phase, position, finger of each queued event
  // The full touch list expected after that frame, in order. The movement is filled in only here,
  // since QueueTouch takes no delta and the input system works it out.
  std::vector<Touch> seen;
};

void ExpectTouches(const std::vector<Touch>& got, const std::vector<Touch>& want) {
  // A fatal check leaves only the function it is in. Here it keeps the loop from indexing past the
  // shorter list; the count check in RunTouchSteps then stops the remaining frames.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("touch " + std::to_string(i));
    EXPECT_EQ(got[i].fingerId, want[i].fingerId);
    EXPECT_EQ(got[i].phase, want[i].phase);
    EXPECT_EQ(got[i].position, want[i].position);
    EXPECT_EQ(got[i].deltaPosition, want[i].deltaPosition);
  }
}

void RunTouchSteps(Engine& engine, InputSystem& input, const std::vector<TouchStep>& steps) {
  for (std::size_t f = 0; f < steps.size(); ++f) {
    for (const Touch& t : steps[f].feed) input.QueueTouch(t.phase, t.position, t.fingerId);
    engine.Frame(1.0 / 60);
    SCOPED_TRACE("frame " + std::to_string(f));
    ExpectTouches(input.touches(), steps[f].seen);
    ASSERT_EQ(Input::touchCount(), static_cast<int>(steps[f].seen.size()));
  }
}

using P = TouchPhase;

TEST_F(InputTest, TouchPhasesAcrossFrames) {
  // Movement is measured from the place shown in the previous frame: finger 0 goes from (110, 95)
  // by way of (120, 95) to (130, 100), giving (20, 5). An ended or cancelled finger is listed for
  // one last frame and then dropped.
  RunTouchSteps(engine, input,
                {
                    {{{0, {100, 100}, {}, P::Began}}, {{0, {100, 100}, {0, 0}, P::Began}}},
                    {{}, {{0, {100, 100}, {0, 0}, P::Stationary}}},
                    {{{0, {110, 95}, {}, P::Moved}, {1, {500, 500}, {}, P::Began}},
                     {{0, {110, 95}, {10, -5}, P::Moved}, {1, {500, 500}, {0, 0}, P::Began}}},
                    // Two moves in one frame add up.
                    {{{0, {120, 95}, {}, P::Moved}, {0, {130, 100}, {}, P::Moved}},
                     {{0, {130, 100}, {20, 5}, P::Moved}, {1, {500, 500}, {0, 0}, P::Stationary}}},
                    {{{0, {130, 100}, {}, P::Ended}},
                     {{0, {130, 100}, {0, 0}, P::Ended}, {1, {500, 500}, {0, 0}, P::Stationary}}},
                    {{{1, {510, 500}, {}, P::Canceled}}, {{1, {510, 500}, {10, 0}, P::Canceled}}},
                    {{}, {}},
                    // An end for a finger that is not down is ignored; a move of one begins it.
                    {{{4, {1, 1}, {}, P::Ended}, {5, {7, 7}, {}, P::Moved}}, {{5, {7, 7}, {0, 0}, P::Began}}},
                });
}

TEST_F(InputTest, ATouchThatBeginsAndEndsBetweenFramesShowsBothPhases) {
  // A finger has one entry per frame, so the end is held over to the second frame, which is fed
  // nothing. Game code therefore cannot miss a quick tap.
  RunTouchSteps(engine, input,
                {
                    {{{3, {50, 60}, {}, P::Began}, {3, {50, 60}, {}, P::Ended}}, {{3, {50, 60}, {0, 0}, P::Began}}},
                    {{}, {{3, {50, 60}, {0, 0}, P::Ended}}},
                    {{}, {}},
                });
}

TEST_F(InputTest, ThePointerFollowsTheFirstFingerDown) {
  input.QueueTouch(P::Began, {200, 300});
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(200, 300, 0));
  input.QueueTouch(P::Began, {900, 100}, 1);  // a second finger does not take the pointer
  // No finger is given, so this is finger 0, the one that owns the pointer. Its 10 pixels read as
  // 1 on the axis.
  input.QueueTouch(P::Moved, {210, 300});
  Step();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1);
  input.QueueTouch(P::Ended, {210, 300});
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The second finger lifts after the first. It must neither take over the pointer nor move it.
  input.QueueTouch(P::Ended, {900, 100}, 1);
  Step();
  Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(210, 300, 0));  // stays where the finger lifted
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, SingleTouchModeListsOnlyTheFirstFinger) {
  Input::SetMultiTouchEnabled(false);
  // Finger 2 is queued before finger 0, so "first" means first to touch, not lowest id.
  input.QueueTouch(P::Began, {10, 10}, 2);
  input.QueueTouch(P::Began, {20, 20}, 0);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  LogCapture::Clear();
  // Only index 0 is listed. The call still returns a Touch, with finger id 0, and logs an error
  // instead of failing.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  EXPECT_TRUE(LogCapture::Contains("GetTouch: index 1 out of range"));
}

TEST_F(InputTest, VirtualButtonEdgesAreSeenInTheFrameAfterTheChange) {
  input.RegisterVirtualButton("Jump");
  Step();
  input.PressVirtualButton("Jump");
  // Read before any frame has run: the held state changes at once, but the down edge has to wait
  // for the Step below.
  EXPECT_TRUE(CrossPlatformInput::GetButton("Jump"));
  Step();
  EXPECT_TRUE(CrossPlatformInput::GetButtonDown("Jump"));
  input.PressVirtualButton("Jump");  // already held: no new edge
  Step();
  EXPECT_FALSE(CrossPlatformInput::GetButtonDown("Jump"));
  EXPECT_TRUE(CrossPlatformInput::GetButton("Jump"));
  input.ReleaseVirtualButton("Jump");
  Step();
  EXPECT_TRUE(CrossPlatformInput::GetButtonUp("Jump"));
  EXPECT_FALSE(CrossPlatformInput::GetButton("Jump"));
  Step();
  EXPECT_FALSE(CrossPlatformInput::GetButtonUp("Jump"));

  input.PressVirtualButton("Fire1");  // pressing an unknown name registers it
  EXPECT_TRUE(input.VirtualButtonExists("Fire1"));
  // Unregistering before the frame also discards the waiting press, so no edge appears for a
  // button that no longer exists.
  input.UnregisterVirtualButton("Fire1");
  Step();
  EXPECT_FALSE(input.VirtualButtonExists("Fire1"));
  EXPECT_FALSE(CrossPlatformInput::GetButton("Fire1"));
  EXPECT_FALSE(CrossPlatformInput::GetButtonDown("Fire1"));
}

// Notes the frames in which it sees "Jump" go down.
class JumpReader : public Component {
  DS_COMPONENT(JumpReader)
 public:
  std::vector<int> downs;
  void Update() override {
    if (CrossPlatformInput::GetButtonDown("Jump")) downs.push_back(Engine::Current().frameCount());
  }
};

class JumpPresser : public Component {
  DS_COMPONENT(JumpPresser)
 public:
  // Frames are counted from 1 during Update, so the default of 0 never matches and no press is
  // made.
  int pressAt = 0;
  void Update() override {
    if (Engine::Current().frameCount() == pressAt) InputSystem::Current()->PressVirtualButton("Jump");
  }
};

// The presser sits between two readers on one object. With an edge visible at once, the later
// reader would see it in frame 3 and the earlier one in frame 4. Both must report 4, and only
// once, although the button is never released.
TEST_F(InputTest, APressDuringUpdateIsSeenByEveryReaderInTheSameLaterFrame) {
  GameObject* o = engine.CreateObject("buttons");
  auto* before = o->AddComponent<JumpReader>();
  o->AddComponent<JumpPresser>()->pressAt = 3;
  auto* after = o->AddComponent<JumpReader>();
  engine.RunFrames(6);
  EXPECT_EQ(before->downs, std::vector<int>{4});
  EXPECT_EQ(after->downs, std::vector<int>{4});
}

TEST_F(InputTest, ScreenSizeIsFedAndBadSizesAreRefused) {
  input.SetScreenSize(1920, 1080);
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
  LogCapture::Clear();
  // One bad dimension refuses the whole call, so the earlier width stays in force.
  input.SetScreenSize(0, 600);
  EXPECT_TRUE(LogCapture::Contains("refused"));
  EXPECT_EQ(Screen::width(), 1920);
}

TEST(InputFacadeTest, ReadsSafeDefaultsWithoutAnInputSystem) {
  // The same reads are run three times: before any engine exists, with an engine that has no input
  // system, and after that engine has run a frame. The screen falls back to 1280 by 800, so code
  // that divides by its size does not meet a zero.
  auto check = [] {
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_FALSE(CrossPlatformInput::GetButton("Jump"));
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 800);
  };
  check();  // no engine at all
  Engine engine;
  check();  // an engine without input
  engine.Frame(1.0 / 60);
  check();
}

}  // namespace
}  // namespace ds
