#pragma once
// Input: keys (with the platform back key), the pointer and its buttons, touches with phases,
// named axes and named virtual buttons. Every source (the window, a scenario script, the level
// bot) feeds the InputSystem; game code reads the static Input facade. Down/up tests are true
// for exactly the frame in which the change was first seen.
//
// Sampling happens in the InputSystem's BeginFrame, before any component's Start or Update:
// - Keys and the pointer's primary button: what is fed is compared with the previous frame's
//   sample. A press and release fed between two frames still counts: the key (button) reads held
//   for one frame, then released, so a quick tap is never lost.
// - Pointer: a finger that begins while no finger leads the pointer takes it: the pointer follows
//   that finger, button held, until it ends (a second finger never takes over mid-press).
//   Otherwise the pointer sits where SetPointer, or the last leading finger, left it. So a script
//   that only sends touches also drives the pointer, as a phone does.
// - "Mouse X" / "Mouse Y": the pointer's movement since the previous frame in pixels, divided by
//   10. Zero in the frame the primary button goes down: a finger that lands has not moved, and
//   the jump of the pointer to the press point must not read as a drag.
// - "Horizontal" / "Vertical" (or any other name): held values set by SetAxis, clamped to -1..1,
//   seen at once (the on-screen joystick and scripts set them). While an axis is held at 0 the arrow
//   keys drive it (-1, 0 or 1), so the keyboard plays on the desktop; a held value wins.
// - Touches: QueueTouch events are folded into this frame's touches, one entry per finger in the
//   order the fingers went down. A finger that began is Began for its first frame (deltaPosition
//   0), then Moved in a frame where it moved, else Stationary; Ended and Canceled appear for one
//   frame and then vanish. A move of a finger that is not down begins it; an end of one that is
//   not down is ignored. An end queued for a finger in the same frame it began waits for the next
//   frame, so both phases are seen. With multiTouchEnabled false only the first finger is listed.
// - Virtual buttons: a press (release) made during frame N, or between frame N and N+1, reads as
//   down (up) throughout frame N+1 and no other: every reader sees the edge in the same frame
//   whatever the update order. Pressing a name that is not registered registers it.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace ds {

enum class KeyCode { UpArrow, DownArrow, LeftArrow, RightArrow, Space, Escape /* the back key */, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};       ///< pixels from the bottom-left corner
  Vector2 deltaPosition{0, 0};  ///< movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

/// Feeds and samples input once per frame (BeginFrame, the first step of the frame).
class InputSystem final : public EngineSystem {
 public:
  static InputSystem* Current();  // the engine's, or null
  static InputSystem& Ensure(Engine& engine);  // adds one to the engine if it has none

  /// The axes the game reads, which the on-screen joystick and the arrow keys drive and SetAxis
  /// holds. (SetAxis also holds any other name a stick is configured with.)
  static constexpr std::array<std::string_view, 2> kHeldAxes{"Horizontal", "Vertical"};
  /// The axes that follow the pointer; SetAxis refuses them.
  static constexpr std::array<std::string_view, 2> kPointerAxes{"Mouse X", "Mouse Y"};

  // --- feeding --------------------------------------------------------------------------------
  void SetKey(KeyCode key, bool held);
  /// Holds a named axis at `value` (clamped to -1..1) until changed.
  void SetAxis(std::string_view name, float value);
  /// A raw touch, seen by the next frame. Began/Moved/Stationary keep the finger down.
  void QueueTouch(TouchPhase phase, Vector2 position, int fingerId = 0);
  /// The pointer (mouse) position in pixels from the bottom-left, and its primary button.
  void SetPointer(Vector2 position, bool primaryDown);
  /// Moves the pointer, leaving its button as it is.
  void MovePointer(Vector2 position) { SetPointer(position, pointerDown_); }
  /// Refused with an error line unless both are positive.
  void SetScreenSize(int width, int height);

  // --- sampled state ----------------------------------------------------------------------------
  bool GetKey(KeyCode k) const;
  bool GetKeyDown(KeyCode k) const;
  bool GetKeyUp(KeyCode k) const;
  float GetAxis(std::string_view name) const;
  /// Only the primary button (0) exists; any other reads as never held.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector3 mousePosition() const;
  const std::vector<Touch>& touches() const { return touches_; }
  /// Any key, pointer button or touch held this frame.
  bool anyHeld() const;
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  /// Pointer movement this frame in pixels (the "Mouse X/Y" axes are this / 10).
  Vector2 pointerDelta() const { return mouseDelta_; }
  /// The frame count at the last BeginFrame (-1 before the first).
  int sampledFrame() const { return sampledFrame_; }

  // Named virtual buttons (on-screen buttons register them).
  void RegisterVirtualButton(std::string_view name);
  void UnregisterVirtualButton(std::string_view name);
  bool VirtualButtonExists(std::string_view name) const;
  void PressVirtualButton(std::string_view name);
  void ReleaseVirtualButton(std::string_view name);
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  bool multiTouchEnabled = true;

  void BeginFrame() override;

 private:
  struct ButtonState {
    bool held = false;
    int downFrame = -1;
    int upFrame = -1;
  };
  static constexpr int kKeys = static_cast<int>(KeyCode::Count);
  static int FrameNow();
  void SampleTouches();

  bool keys_[kKeys] = {};       // fed
  bool keyPulse_[kKeys] = {};   // went down since the last sample
  bool keysPrev_[kKeys] = {};   // sampled, previous frame
  bool keysNow_[kKeys] = {};    // sampled, this frame
  std::unordered_map<std::string, float> axes_;
  Vector2 pointerFed_{0, 0};              // where SetPointer (or the last finger) left it
  Vector2 pointer_{0, 0}, pointerPrev_{0, 0};  // sampled, this and the previous frame
  Vector2 mouseDelta_{0, 0};
  bool pointerDown_ = false, pointerPulse_ = false;  // fed
  bool pointerNow_ = false, pointerPrevDown_ = false;  // sampled
  std::vector<Touch> queued_;
  std::vector<Touch> fingers_;  // every finger this frame, in the order they went down
  std::vector<Touch> touches_;  // what is reported (fingers_, or its first entry)
  std::unordered_map<std::string, ButtonState> buttons_;
  int screenWidth_ = 1280, screenHeight_ = 800;
  int sampledFrame_ = -1;
  std::optional<int> leadFinger_;  // the finger the pointer follows
};

/// The static facade game code reads: the current engine's InputSystem, or with none nothing
/// held, no touches, axes 0.
class Input {
 public:
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  /// "Horizontal", "Vertical" (on-screen joystick or a held value), "Mouse X", "Mouse Y"
  /// (pointer movement this frame, in pixels / 10).
  static float GetAxis(std::string_view name);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  static int touchCount();
  /// Touch `index` of this frame; out of range gives an empty touch and an error line.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool anyKey();
  static void SetMultiTouchEnabled(bool on);
};

/// The named virtual buttons of the on-screen controls.
class CrossPlatformInput {
 public:
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static bool GetButton(std::string_view name);
  static float GetAxis(std::string_view name) { return Input::GetAxis(name); }
};

/// The screen size in pixels (1280 x 800 while no InputSystem exists), and full-screen mode.
/// Headless, full-screen mode is only remembered; a window installs `onFullScreen` and follows it.
class Screen {
 public:
  static int width();
  static int height();
  static bool fullScreen() { return fullScreen_; }
  static void SetFullScreen(bool on);
  /// Set by the window: called whenever the mode is set.
  static inline std::function<void(bool)> onFullScreen;

 private:
  static inline bool fullScreen_ = false;
};

}  // namespace ds
