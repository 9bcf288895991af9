#pragma once
// The on-screen joystick: a square stick area on the 1280 x 800 page that turns a finger (or the
// pointer) held on it into the "Horizontal" and "Vertical" axes of the InputSystem.
//
// - A hold counts only when it began inside the area; it then follows that finger wherever it
//   goes until the finger lifts (or, for the pointer, until its button is released), over any
//   widget it crosses.
// - The stick takes part in the page's draw order as a widget would: a finger that lands where a
//   widget that stops taps is drawn over the stick (a full-page panel, a button; see WidgetOver)
//   belongs to that widget and never starts a hold. The stick's own pictures (its children) do
//   not cover it.
// - Axis value: offset of the finger from the area's centre divided by `radius`, x to the
//   horizontal axis and y to the vertical one, shortened to length 1 when it reaches past the
//   unit circle.
// - The axes are written only when the stick's own value changes (a hold begins, moves, ends),
//   never while nobody touches it, so a script or another source may hold the axes meanwhile.
//   Ending a hold, or hiding the stick during one, puts both axes back to 0.
// - Fingers come first: the pointer is used only in frames with no touches (a mouse), because on
//   a phone the pointer merely mirrors the first finger.
// - The stick samples in its Update. Components update in creation order, so a reader created
//   after the stick sees this frame's value, one created before it sees it a frame later.
#include <string>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class OnScreenJoystick final : public Component {
  DS_COMPONENT(OnScreenJoystick)
 public:
  /// The stick area in page units; its corner (x, y) is relative to the object's page position,
  /// so moving the object moves the stick.
  Rect area{0, 0, 250, 250};
  /// Page units from the centre at which an axis reads 1; 0 means half the area's shorter side.
  float radius = 0;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  /// Optional knob picture, a child of this object, moved to follow the finger (rests at the
  /// area's centre).
  Ref<GameObject> handle;

  OnScreenJoystick();

  /// The stick area on the page, and on the screen.
  Rect PageRect() const;
  Rect ScreenRect() const;
  /// A hold that began inside the area is going on.
  bool held() const { return source_ != Source::None; }
  /// The stick's current value (0, 0 while not held).
  Vector2 value() const { return value_; }

  void Update() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<OnScreenJoystick>& t);

 private:
  enum class Source { None, Finger, Pointer };
  float EffectiveRadius() const;
  void Follow(Vector2 screen, bool holdBegins);
  void Release();
  void Write(Vector2 v);

  Source source_ = Source::None;
  int finger_ = 0;  // the holding finger, when a finger holds the stick
  Vector2 value_{0, 0};
};

}  // namespace ds
