/*
 * Each update either continues the current hold or looks for a press that may start one, with
 * source_ recording what holds the stick. Follow turns a screen position into a value, Release
 * ends the hold at zero, and both go through Write, which keeps the stored value, the input axes
 * and the knob in step. Positions arrive in screen units and are converted to page units before
 * being measured against the radius.
 */
#include "platform/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"

namespace ds {

OnScreenJoystick::OnScreenJoystick() {
  // The static's initialiser runs once, so the type is registered by the first joystick built and
  // not again.
  static const bool once = (TypeRegistry::Register<OnScreenJoystick>(), true);
  (void)once;
}

Rect OnScreenJoystick::PageRect() const {
  const Vector3 p = transform().position();
  return {p.x + area.x, p.y + area.y, area.width, area.height};
}

Rect OnScreenJoystick::ScreenRect() const {
  const Rect page = PageRect();
  const Vector2 corner = Canvas::PageToScreen({page.x, page.y});
  const float s = Canvas::ScaleFactor();
  return {corner.x, corner.y, page.width * s, page.height * s};
}

float OnScreenJoystick::EffectiveRadius() const {
  return radius > 0 ? radius : std::min(area.width, area.height) / 2;
}

void OnScreenJoystick::Update() {
  const std::vector<Touch>& touches = Input::touches();

  if (source_ == Source::Finger) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == finger_; });
    // A finger missing from the list counts as lifted, so a hold cannot outlast its touch.
    if (it == touches.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) Release();
    else Follow(it->position, false);
    // Returning even after a release means a new hold can begin in the next update at the
    // earliest.
    return;
  }
  if (source_ == Source::Pointer) {
    if (!touches.empty() || !Input::GetMouseButton(0)) Release();
    else Follow(Vector2(Input::mousePosition()), false);
    return;
  }

  const Rect screen = ScreenRect();
  if (screen.width <= 0 || screen.height <= 0) return;
  // A press that lands on a widget drawn over the stick (a page, a button) is that widget's.
  auto startsHold = [&](Vector2 p) { return screen.Contains(p) && !WidgetOver(*gameObject(), p); };
  for (const Touch& t : touches)
    if (t.phase == TouchPhase::Began && startsHold(t.position)) {
      source_ = Source::Finger;
      finger_ = t.fingerId;
      Follow(t.position, true);
      return;
    }
  if (touches.empty() && Input::GetMouseButtonDown(0)) {
    const Vector2 p(Input::mousePosition());
    if (startsHold(p)) {
      source_ = Source::Pointer;
      Follow(p, true);
    }
  }
}

void OnScreenJoystick::OnDisable() {
  // An idle stick must not write here, or hiding it would zero axes that another source is
  // driving.
  if (held()) Release();
}

void OnScreenJoystick::Follow(Vector2 screen, bool holdBegins) {
  const Rect page = PageRect();
  const Vector2 offset = Canvas::ScreenToPage(screen) - page.center();
  const float r = EffectiveRadius();
  Vector2 v = r > 0 ? offset / r : Vector2{0, 0};
  const float len = glm::length(v);
  // Shortening keeps the direction: with radius 125, an offset of (150, 200) gives (1.2, 1.6) of
  // length 2, which becomes (0.6, 0.8).
  if (len > 1) v /= len;
  // A new hold writes even a centred value: from now on the stick, not what held the axes
  // before, drives them.
  if (holdBegins || v != value_) Write(v);
}

void OnScreenJoystick::Release() {
  source_ = Source::None;
  Write({0, 0});
}

void OnScreenJoystick::Write(Vector2 v) {
  value_ = v;
  // Without a current InputSystem the axes are skipped, but the value and knob still update.
  if (auto* input = InputSystem::Current()) {
    input->SetAxis(horizontalAxisName, v.x);
    input->SetAxis(verticalAxisName, v.y);
  }
  if (GameObject* knob = handle.get()) {
    const float r = EffectiveRadius();
    const Vector2 centre{area.x + area.width / 2, area.y + area.height / 2};
    // With the default area and radius, a value of (0.6, 0.8) puts the knob at (200, 225). Its z
    // is kept as it was.
    knob->transform.localPosition = {centre.x + v.x * r, centre.y + v.y * r, knob->transform.localPosition.z};
  }
}

void OnScreenJoystick::Reflect(TypeBuilder<OnScreenJoystick>& t) {
  t.Field("radius", &OnScreenJoystick::radius);
  t.Field("horizontalAxisName", &OnScreenJoystick::horizontalAxisName);
  t.Field("verticalAxisName", &OnScreenJoystick::verticalAxisName);
  t.Field("handle", &OnScreenJoystick::handle);
  t.Computed("held", [](const OnScreenJoystick& j) { return j.held(); });
  t.Computed("value", [](const OnScreenJoystick& j) { return Vector3{j.value().x, j.value().y, 0}; });
}

}  // namespace ds
