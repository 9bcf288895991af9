/*
 * Moves and zooms the full-screen map camera. Every frame Update runs Swipe, which notes the
 * camera position on a press and, while GamePlayScript::dragBegin is set, places the camera at
 * that start plus the summed pointer movement. ButtonClick resizes both map cameras and rescales
 * SwipeSpeed, so dragging keeps pace with the zoom.
 */
#include "controls/SwipeHandler.h"

#include "level/GamePlayScript.h"
#include "platform/input.h"

namespace ds {
namespace {
constexpr float kZoomStep = 50, kMinSize = 50, kMaxSize = 500;
constexpr float kPanPerSizeAtStart = 0.02f, kPanPerSizeAfterZoom = 0.03f;

void Resize(const Ref<Camera>& camera, float by) {
  if (Camera* c = camera.get()) c->orthographicSize += by;
}
}  // namespace

void SwipeHandler::Start() {
  // A size of 200 gives 200 * 0.02 = 4; without a map camera SwipeSpeed keeps its set-up value.
  if (bigMapView) SwipeSpeed = bigMapView->orthographicSize * kPanPerSizeAtStart;
}

void SwipeHandler::Update() { Swipe(); }

void SwipeHandler::Swipe() {
  Camera* map = bigMapView.get();
  if (!map) return;
  if (Input::GetMouseButtonDown(0)) {
    offset = map->transform().position();
    curScreenPoint = {0, 0, 0};
  }
  if (GamePlayScript::dragBegin) {
    // The y part is 0, so a drag leaves the camera at the height stored in offset.
    curScreenPoint += Vector3{-Input::GetAxis("Mouse X"), 0, -Input::GetAxis("Mouse Y")} * SwipeSpeed;
    map->transform().SetPosition(offset + curScreenPoint);
  }
}

void SwipeHandler::ButtonClick(GameObject* obj) {
  Camera* map = bigMapView.get();
  if (!obj || !map) return;
  if (obj->name == "ZoomIn") {
    // The first camera's size decides for both and is tested before the step: 100 goes to 50, and
    // 50 stays.
    if (map->orthographicSize > kMinSize) {
      Resize(bigMapView, -kZoomStep);
      Resize(bigMap2View, -kZoomStep);
    }
    SwipeSpeed = map->orthographicSize * kPanPerSizeAfterZoom;
  }
  if (obj->name == "ZoomOut") {
    if (map->orthographicSize < kMaxSize) {
      Resize(bigMapView, kZoomStep);
      Resize(bigMap2View, kZoomStep);
    }
    SwipeSpeed = map->orthographicSize * kPanPerSizeAfterZoom;
  }
}

void SwipeHandler::Reflect(TypeBuilder<SwipeHandler>& t) {
  t.Field("bigMapView", &SwipeHandler::bigMapView);
  t.Field("bigMap2View", &SwipeHandler::bigMap2View);
  t.Field("SwipeSpeed", &SwipeHandler::SwipeSpeed);
  t.Field("offset", &SwipeHandler::offset);
  t.Field("curScreenPoint", &SwipeHandler::curScreenPoint);
  t.Op("ButtonClick", &SwipeHandler::ButtonClick);
  t.Op("Swipe", &SwipeHandler::Swipe);
}

}  // namespace ds
