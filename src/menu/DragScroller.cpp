/*
 * Moves a strip with the pointer along one axis, lets it glide after release and pulls it back at
 * its bounds. Each Update turns input into Offset, applies that to the strip and its optional
 * thumb, then checks both limits. The rule_ settings choose the axis, damping, bound order and
 * thumb behaviour, so the same code serves different strips.
 */
#include "menu/DragScroller.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace ds {

namespace {

constexpr float kDragScale = 0.001f;
constexpr float kStripSpring = 12;
constexpr float kThumbSpring = 10;

// Returns a reference, so callers can change the chosen coordinate in place; the vector must still
// be written back to the transform.
float& Along(Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }

std::optional<Rect> AreaOnScreen(const GameObject& area) {
  if (const Widget* widget = area.GetComponent<Widget>()) return widget->ScreenRect();
  if (const ScreenPicture* picture = area.GetComponent<ScreenPicture>()) return picture->ScreenRect();
  return std::nullopt;
}

}  // namespace

bool DragScroller::PressOnArea(Vector2 pointer) const {
  const GameObject* area = TouchTexture.get();
  if (!area || !area->activeInHierarchy()) return false;
  if (rule_.popUpBlocks && Camera_Popup && Camera_Popup->activeInHierarchy()) return false;
  // Moves the pointer into the camera's own area: with viewport.x at 0.25 on a screen 1000 pixels
  // wide, 250 is subtracted from x.
  if (rule_.throughCamera) {
    if (const Camera* camera = Camera_DR.get())
      pointer -= Vector2(camera->viewport.x * static_cast<float>(Screen::width()),
                         camera->viewport.y * static_cast<float>(Screen::height()));
  }
  const std::optional<Rect> rect = AreaOnScreen(*area);
  return rect && rect->Contains(pointer);
}

void DragScroller::Update() {
  if (!Working()) return;
  const Vector3 mouse = Input::mousePosition();
  const Vector2 pointer{mouse.x, mouse.y};
  const float along = rule_.axis == 0 ? pointer.x : pointer.y;

  // The starting point is taken on every press, but only one inside the area begins a drag. The
  // drag branch below then runs in the same frame with a difference of 0, which stops a strip that
  // is still gliding.
  if (Input::GetMouseButtonDown(0)) {
    if (PressOnArea(pointer)) Is_OnTexture = true;
    Init_X = along;
    MouseClickDown = true;
  }
  if (Input::GetMouseButtonUp(0)) {
    MouseClickDown = false;
    Is_OnTexture = false;
    Offset *= rule_.damping;
  } else if (MouseClickDown && Is_OnTexture) {
    Diff_Y = along - Init_X;
    Init_X = along;
    // Offset follows the last frame's movement only: 20 pixels give 0.02, and holding still gives
    // 0, so a release after a pause does not glide. With a damping of 0.75, 0.02 falls to 0.015
    // and then 0.01125.
    Offset = Diff_Y * kDragScale;
  } else {
    Offset *= rule_.damping;
  }

  GameObject* strip = DragableObj.get();
  if (!strip) return;
  Vector3 at = strip->transform.position();
  Along(at, rule_.axis) += Offset * static_cast<float>(SpeedScroll);
  strip->transform.SetPosition(at);

  GameObject* thumb = ScrollerObj.get();
  if (thumb && rule_.thumb) {
    Vector3 local = thumb->transform.localPosition;
    Vector3 world = thumb->transform.position();
    if (Along(local, rule_.axis) >= rule_.thumb->lowerLocal && Along(world, rule_.axis) <= rule_.thumb->upperWorld) {
      Along(world, rule_.axis) += Offset * rule_.thumb->factor;
      thumb->transform.localPosition = world;  // the world place is written as the local one
    }
  }

  at = strip->transform.position();
  float& coordinate = Along(at, rule_.axis);
  // firstBoundBelow says which side Maxlimit is on; the comparison for Minlimit is mirrored to
  // match.
  const bool pastFirst = rule_.firstBoundBelow ? coordinate <= Maxlimit : coordinate >= Maxlimit;
  if (pastFirst) SpringBack(coordinate, Maxlimit, rule_.thumb ? rule_.thumb->atFirstBound : 0);
  const bool pastSecond = rule_.firstBoundBelow ? coordinate >= Minlimit : coordinate <= Minlimit;
  if (pastSecond) SpringBack(coordinate, Minlimit, rule_.thumb ? rule_.thumb->atSecondBound : 0);
  strip->transform.SetPosition(at);
}

void DragScroller::SpringBack(float& coordinate, float bound, float thumbTarget) {
  const float dt = Time::deltaTime();
  // Closes a share of the gap per frame: at 1/60 second that is 12/60, or 0.2. The cap at 1 makes
  // a long frame land on the bound instead of overshooting it.
  coordinate += (bound - coordinate) * std::min(dt * kStripSpring, 1.0f);
  GameObject* thumb = ScrollerObj.get();
  if (!thumb || !rule_.thumb) return;
  Vector3 world = thumb->transform.position();
  float& c = Along(world, rule_.axis);
  c += (thumbTarget - c) * std::min(dt * kThumbSpring, 1.0f);
  thumb->transform.SetPosition(world);
}

}  // namespace ds
