/*
 * Runs a timed start, then follows the anchor in every physics step. Start derives the swipe
 * limits and schedules makeCamMove, which schedules shownful; FixedUpdate returns early until the
 * two have changed startView and ShownFull. In each later step OnFreeHandModeTouch first updates
 * height and rotationOffSet.y, and the placement method then reads them, so a swipe takes effect
 * in the same step.
 */
#include "camera/CameraSmoothFollowWithRotation.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace ds {
namespace {
constexpr float kStillBelow = 0.001f;
constexpr float kGlide = 0.9f;
constexpr float kMaxHeight = 10;
constexpr float kPull = 0.5f;  // share of a step's time the camera is pulled over the anchor
}  // namespace

void CameraSmoothFollowWithRotation::Awake() {
  SetInstance(Instance);
  mf_FreeHandResponse = 0.1f;
  startView = true;
  ShownFull = false;
}

void CameraSmoothFollowWithRotation::Start() {
  if (auto* cam = gameObject()->GetComponent<Camera>()) {
    // Clears the whole array first, so only layers 8 to 11 end up with a distance of their own.
    cam->layerCullDistances.fill(0);
    for (int layer = 8; layer <= 11; ++layer) cam->layerCullDistances[static_cast<std::size_t>(layer)] = kCullDistance;
  }
  const auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The limits are in pixels and computed only here: a 1000 x 800 screen gives x from 100 to about
  // 889 and y from 100 to 720.
  XTouchSwipeLowerLimit = w / 10;
  XTouchSwipeHighrLimit = w - w / 9;
  YTouchSwipeLowerLimit = h * 0.125f;
  YTouchSwipeHigherLimit = h - h / 10;
  Invoke("makeCamMove", 0.1f);
  SetTargetForCameraToFollow();
}

void CameraSmoothFollowWithRotation::FixedUpdate() {
  if (startView || !target || !ShownFull) return;
  OnFreeHandModeTouch();
  UpdateCameraPositionOnLateUpdateForDriverView(static_cast<float>(engine().fixedDeltaTime()));
}

void CameraSmoothFollowWithRotation::OnFreeHandModeTouch() {
  bool drag = false;
  if (Input::touchCount() == 1) {
    const Touch touch = Input::GetTouch(0);
    const Vector2 p = touch.position;
    const bool inside = p.x > XTouchSwipeLowerLimit && p.x < XTouchSwipeHighrLimit && p.y > YTouchSwipeLowerLimit &&
                        p.y < YTouchSwipeHigherLimit;
    // Only the start of a swipe has to be inside the area. Taking the finger's position as the
    // origin makes the first differences 0, so the camera does not jump.
    if (touch.phase == TouchPhase::Began && inside) {
      mv_InitialPos = {p.x, p.y, 0};
      isSingleTouch = true;
      drag = true;
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      isSingleTouch = false;
    } else {
      // isSingleTouch carries the swipe on, so the finger may leave the area without ending it;
      // with the flag clear, a finger sliding in from outside does not drag.
      drag = isSingleTouch;
    }
  } else {
    isSingleTouch = false;
  }
  if (drag) {
    const Vector2 p = Input::GetTouch(0).position;
    xDiff = p.x - mv_InitialPos.x;
    yDiff = p.y - mv_InitialPos.y;
    mv_InitialPos = {p.x, p.y, 0};
    // A resting finger keeps the previous offset instead of setting it to 0, so the glide fades
    // out and does not stop dead.
    if (std::fabs(xDiff) > kStillBelow) xOffset = xDiff * mf_FreeHandResponse;
    if (std::fabs(yDiff) > kStillBelow) yOffset = yDiff * mf_FreeHandResponse;
  }
  rotationOffSet.x = 0;
  // Shrinks before use: a single 10 pixel move at response 0.1 gives an offset of 1, applied as
  // 0.9, 0.81 and so on, about 9 degrees in total.
  xOffset *= kGlide;
  yOffset *= kGlide;
  rotationOffSet.y -= xOffset;
  height = std::clamp(height - yOffset, 0.0f, kMaxHeight);
}

void CameraSmoothFollowWithRotation::UpdateCameraPositionOnLateUpdateForDriverView(float dt) {
  Transform& cam = transform();
  const Transform& anchor = target->transform;
  const Vector3 at = anchor.position();
  // The offset is subtracted here and xOffset was subtracted from it, so a positive xDiff raises
  // the wanted heading.
  const float wantedHeading = anchor.eulerAngles().y - rotationOffSet.y;
  const float wantedHeight = at.y + height;
  const float h = Lerp(cam.position().y, wantedHeight, heightDamping * dt);
  // Headings wrap at 360 degrees, hence LerpAngle where the height uses Lerp.
  const float heading = LerpAngle(cam.eulerAngles().y, wantedHeading, rotationDamping * dt);
  const float rad = glm::radians(heading);
  Vector3 place = at + Vector3(-distance * std::sin(rad), 0, -distance * std::cos(rad));
  // Pulls towards the point straight above the anchor: a step of 0.02 s gives a share of 0.01, so
  // an arm of 15 becomes 14.85. The place is rebuilt from the anchor each step, so the pull does
  // not add up, and its y is replaced below.
  place = Lerp(place, Vector3(at.x, at.y + distance, at.z), dt * kPull);
  place.y = h;
  cam.SetPosition(place);
  // Comes after the move, as the direction depends on the new position; the next step reads its
  // heading back from this rotation.
  cam.LookAt(at);
}

void CameraSmoothFollowWithRotation::SetTargetForCameraToFollow() {
  target = _tFreeHandView;
  distance = 15;
  height = 5.5f;
  rotationOffSet = {0, 10, 0};
  rotationDamping = 3;
  heightDamping = 2;
}

void CameraSmoothFollowWithRotation::SpriteFade(float value) {
  if (Image* image = playui ? playui->GetComponent<Image>() : nullptr) image->SetAlpha(value);
}

void CameraSmoothFollowWithRotation::OnSpriteFadeComplete() { SpriteFade(0); }

void CameraSmoothFollowWithRotation::makeCamMove() {
  startView = false;
  Invoke("shownful", 0.2f);
  Debug::Log("can move now.....");
}

void CameraSmoothFollowWithRotation::shownful() {
  ShownFull = true;
  // Repeats the call in Start just before following begins, which picks up an anchor assigned to
  // _tFreeHandView since then and restores the default distances.
  SetTargetForCameraToFollow();
}

void CameraSmoothFollowWithRotation::Reflect(TypeBuilder<CameraSmoothFollowWithRotation>& t) {
  using C = CameraSmoothFollowWithRotation;
  t.Instance("Instance", &Instance);
  t.Field("_tFreeHandView", &C::_tFreeHandView)
      .Field("playui", &C::playui)
      .Field("target", &C::target)
      .Field("distance", &C::distance)
      .Field("height", &C::height)
      .Field("rotationOffSet", &C::rotationOffSet)
      .Field("rotationDamping", &C::rotationDamping)
      .Field("heightDamping", &C::heightDamping)
      .Field("mf_FreeHandResponse", &C::mf_FreeHandResponse)
      .Field("XTouchSwipeLowerLimit", &C::XTouchSwipeLowerLimit)
      .Field("XTouchSwipeHighrLimit", &C::XTouchSwipeHighrLimit)
      .Field("YTouchSwipeLowerLimit", &C::YTouchSwipeLowerLimit)
      .Field("YTouchSwipeHigherLimit", &C::YTouchSwipeHigherLimit)
      .Field("startView", &C::startView)
      .Field("ShownFull", &C::ShownFull)
      .Field("isSingleTouch", &C::isSingleTouch)
      .Field("mv_InitialPos", &C::mv_InitialPos)
      .Field("xDiff", &C::xDiff)
      .Field("yDiff", &C::yDiff)
      .Field("xOffset", &C::xOffset)
      .Field("yOffset", &C::yOffset);
  t.Op("SetTargetForCameraToFollow", &C::SetTargetForCameraToFollow)
      .Op("SpriteFade", &C::SpriteFade)
      .Op("OnSpriteFadeComplete", &C::OnSpriteFadeComplete)
      .Op("makeCamMove", &C::makeCamMove)
      .Op("shownful", &C::shownful);
}

}  // namespace ds
