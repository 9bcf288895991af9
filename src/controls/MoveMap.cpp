/*
 * Pans the map camera: a press records its position, and each drag places it at that position plus
 * the summed movement.
 */
#include "controls/MoveMap.h"

#include "platform/input.h"

namespace ds {
namespace {
constexpr float kPanFactor = 25;
}

void MoveMap::OnPointerDown(const PointerEvent& /*ev*/) {
  if (!bigMapView) return;
  offset = bigMapView->transform().position();
  curScreenPoint = {0, 0, 0};
}

void MoveMap::OnPointerDrag(const PointerEvent& /*ev*/) {
  if (!bigMapView) return;
  // The minus signs move the camera against the pointer; an axis value of 0.1 shifts it by -2.5
  // units.
  curScreenPoint += Vector3{-Input::GetAxis("Mouse X"), 0, -Input::GetAxis("Mouse Y")} * kPanFactor;
  bigMapView->transform().SetPosition(offset + curScreenPoint);
}

void MoveMap::Reflect(TypeBuilder<MoveMap>& t) {
  t.Field("bigMapView", &MoveMap::bigMapView);
  t.Field("offset", &MoveMap::offset);
  t.Field("curScreenPoint", &MoveMap::curScreenPoint);
}

}  // namespace ds
