#pragma once
// A plainer pan of the map camera, driven by presses on this component's own object (a widget or
// a 3D object) rather than by the map's drag flag. Its pan factor is fixed; zoom leaves it alone.
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class MoveMap final : public Component, public PointerHandler {
  DS_COMPONENT(MoveMap)
 public:
  Ref<Camera> bigMapView;
  /// The map camera's position when the current press began.
  Vector3 offset{0, 0, 0};
  /// The drag accumulated since the press began.
  Vector3 curScreenPoint{0, 0, 0};

  void OnPointerDown(const PointerEvent& ev) override;
  void OnPointerDrag(const PointerEvent& ev) override;

  static void Reflect(TypeBuilder<MoveMap>& t);
};

}  // namespace ds
