#pragma once
// Input: keys (with the platform back key), the pointer and its buttons, touches with phases,
// named axes and named virtual buttons. Every source (the window, a scenario script, the level
// bot) feeds the InputSystem; game code reads the static Input facade. Down/up tests are true
// for exactly the frame in which the change was first seen.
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

  // --- feeding --------------------------------------------------------------------------------
  void SetKey(KeyCode key, bool held);
  /// Holds a named axis at `value` (clamped to -1..1) until changed.
  void SetAxis(std::string_view name, float value);
  /// A raw touch, seen by the next frame. Began/Moved/Stationary keep the finger down.
  void QueueTouch(TouchPhase phase, Vector2 position, int fingerId = 0);
  /// The pointer (mouse, or the first finger in scripts) position and primary button.
  void SetPointer(Vector2 position, bool primaryDown);
  void SetScreenSize(int width, int height);

  // --- sampled state ----------------------------------------------------------------------------
  bool GetKey(KeyCode k) const;
  bool GetKeyDown(KeyCode k) const;
  bool GetKeyUp(KeyCode k) const;
  float GetAxis(std::string_view name) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector3 mousePosition() const;
  const std::vector<Touch>& touches() const { return touches_; }
  /// Any key, pointer button or touch held this frame.
  bool anyHeld() const;
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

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
  bool keys_[static_cast<int>(KeyCode::Count)] = {};
  bool keysPrev_[static_cast<int>(KeyCode::Count)] = {};
  bool keysNow_[static_cast<int>(KeyCode::Count)] = {};
  std::unordered_map<std::string, float> axes_;
  Vector2 pointer_{0, 0}, pointerPrev_{0, 0};
  Vector2 mouseDelta_{0, 0};
  bool pointerDown_ = false, pointerNow_ = false, pointerPrevDown_ = false;
  std::vector<Touch> queued_;
  std::vector<Touch> touches_;
  std::unordered_map<std::string, ButtonState> buttons_;
  int screenWidth_ = 1280, screenHeight_ = 800;
};

/// The static facade game code reads.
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
  static Touch GetTouch(int index);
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

class Screen {
 public:
  static int width();
  static int height();
};

}  // namespace ds
