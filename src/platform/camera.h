#pragma once
// Cameras as data: projection, layer mask, per-layer cull distances, world <-> screen.
//
// A camera looks along its transform's forward (local +z) with its up (local +y) up the screen
// and its right (local +x) to the right, so a camera turned (90, 0, 0) looks straight down with
// world +x to the right and world +z up the screen. Perspective cameras use fieldOfView (vertical,
// degrees) and the aspect of their viewport on the Screen; orthographic ones show
// orthographicSize world units above and below the centre. Screen points are pixels from the
// bottom-left of the screen (the viewport is a normalised part of it) with z the depth along the
// view: positive in front, negative behind.
#include <array>
#include <cstdint>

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
  /// What a window clears its viewport to before drawing: the sky, `backgroundColor`, only the
  /// depth (to draw over the cameras before it), or nothing.
  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  Camera();

  /// The enabled camera on an active object tagged "MainCamera" (the first created), else the
  /// enabled active camera of lowest depth (the first created on a tie), else null.
  static Camera* main();
  /// Screen pixels (x, y) and depth along the view (z); z < 0 is behind the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  /// The point at screen (x, y) and view depth z (the inverse of WorldToScreenPoint).
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  /// Like WorldToScreenPoint, in fractions of the viewport (0..1) instead of pixels.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  /// The ray from the near plane through a screen point (direction normalised).
  Ray ScreenPointToRay(Vector2 screen) const;
  /// Width over height of the viewport on the screen.
  float aspect() const;
  bool SeesLayer(int layer) const { return layer >= 0 && layer < kLayers && ((cullingMask >> layer) & 1); }
  /// Whether an object at `world` on `layer` is drawn (mask and cull distance): its layer is in
  /// the mask and its depth along the view lies between the near plane and the layer's cull
  /// distance (farClipPlane where that is 0). Whether it falls inside the view rectangle is not
  /// asked. A layer outside 0..31 is never drawn.
  bool IsVisible(const Vector3& world, int layer) const;
  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<Camera>& t);

 private:
  std::uint64_t serial_;  // creation order, for main()'s ties
};

}  // namespace ds
