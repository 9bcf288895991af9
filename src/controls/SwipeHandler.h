#pragma once
// Panning and zooming of the full-screen map. The pan works on the pointer, not on game time, so
// it goes on while the level is paused under the map.
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace ds {

class SwipeHandler final : public Component {
  DS_COMPONENT(SwipeHandler)
 public:
  /// The full-screen map camera (orthographic, looking straight down): moved and zoomed.
  Ref<Camera> bigMapView;
  /// A second map camera zoomed together with the first.
  Ref<Camera> bigMap2View;
  /// World units of map movement per unit of pointer movement.
  float SwipeSpeed = -0.7f;
  /// The map camera's position when the current press began.
  Vector3 offset{0, 0, 0};
  /// The drag accumulated since the press began.
  Vector3 curScreenPoint{0, 0, 0};

  void Start() override;
  void Update() override;

  /// The zoom buttons, by the pressed object's name: "ZoomIn" and "ZoomOut".
  void ButtonClick(GameObject* obj);
  void Swipe();

  static void Reflect(TypeBuilder<SwipeHandler>& t);
};

}  // namespace ds
