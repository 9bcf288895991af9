#pragma once
// Cameras as data: projection, layer mask, per-layer cull distances, world <-> screen.
#include <array>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace ds {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};
};

class Camera final : public Component {
  DS_COMPONENT(Camera)
 public:
  static constexpr int kLayers = 32;
  bool orthographic = false;
  float orthographicSize = 5;  ///< half the view height, world units
  float fieldOfView = 60;      ///< vertical, degrees
  float nearClipPlane = 0.3f, farClipPlane = 1000;
  int cullingMask = -1;        ///< bit i shows layer i
  std::array<float, kLayers> layerCullDistances{};  ///< 0: use farClipPlane
  int depth = 0;  ///< the main camera is the enabled camera tagged "MainCamera", else the lowest depth
  Rect viewport{0, 0, 1, 1};  ///< normalised screen rectangle (x, y, w, h)

  static Camera* main();
  /// Screen pixels (x, y) and depth along the view (z); z < 0 is behind the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Ray ScreenPointToRay(Vector2 screen) const;
  bool SeesLayer(int layer) const { return (cullingMask >> layer) & 1; }
  /// Whether an object at `world` on `layer` is drawn (mask and cull distance).
  bool IsVisible(const Vector3& world, int layer) const;
  static void Reflect(TypeBuilder<Camera>& t);
};

}  // namespace ds
