/*
 * Converts points between the world, a camera's viewport and screen pixels, and picks the main
 * camera. Enabled cameras enter a list held as an engine system and leave it when disabled; main()
 * searches that list. The conversions share one model: half the view's height at a given depth,
 * widened by the aspect, with pixel sizes read from Screen on each call.
 */
#include "platform/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/input.h"

namespace ds {
namespace {
// A point exactly in the camera's plane has no perspective projection; treat it as just in front.
constexpr float kMinDepth = 1e-6f;

struct ViewportPixels {
  float x, y, w, h;
};

// On an 800 by 600 screen the viewport {0.5, 0, 0.5, 1} becomes {400, 0, 400, 600}.
ViewportPixels Pixels(const Rect& viewport) {
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  return {viewport.x * W, viewport.y * H, viewport.width * W, viewport.height * H};
}
}  // namespace

namespace {
// The cameras that are shown, in creation order: main() is asked for every frame.
struct ShownCameras final : EngineSystem {
  std::vector<Camera*> cameras;
};

std::uint64_t g_cameraSerial = 0;
}  // namespace

Camera::Camera() : serial_(++g_cameraSerial) {
  static const bool once = (TypeRegistry::Register<Camera>(), true);
  (void)once;
}

void Camera::OnEnable() {
  ShownCameras* shown = engine().GetSystem<ShownCameras>();
  if (!shown) shown = &engine().AddSystem<ShownCameras>();
  // Inserting before the first higher serial keeps creation order when an older camera is enabled
  // again: 2 goes between 1 and 3.
  auto at = std::find_if(shown->cameras.begin(), shown->cameras.end(), [this](const Camera* c) { return c->serial_ > serial_; });
  shown->cameras.insert(at, this);
}

void Camera::OnDisable() {
  if (ShownCameras* shown = engine().GetSystem<ShownCameras>()) std::erase(shown->cameras, this);
}

Camera* Camera::main() {
  Engine* e = Engine::CurrentOrNull();
  const ShownCameras* shown = e ? e->GetSystem<ShownCameras>() : nullptr;
  if (!shown) return nullptr;
  Camera* lowest = nullptr;
  for (Camera* c : shown->cameras) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    // The strict comparison leaves a tie with the camera found first, which is the oldest.
    if (!lowest || c->depth < lowest->depth) lowest = c;
  }
  return lowest;
}

float Camera::aspect() const {
  const ViewportPixels v = Pixels(viewport);
  return v.h > 0 ? v.w / v.h : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  float halfH = orthographicSize;
  if (!orthographic) {
    // Only the divisor is adjusted; the depth returned is still local.z. Behind the camera halfH
    // turns negative, so x and y come out mirrored.
    const float z = std::fabs(local.z) < kMinDepth ? kMinDepth : local.z;
    halfH = z * std::tan(glm::radians(fieldOfView) / 2);
  }
  const float halfW = halfH * aspect();
  // Maps -1..1 across the view to 0..1. With a 60 degree view at depth 10, halfH is about 5.77, so
  // local y 5.77 gives 1 and local y 0 gives 0.5.
  return {(local.x / halfW + 1) / 2, (local.y / halfH + 1) / 2, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 f = WorldToViewportPoint(world);
  const ViewportPixels v = Pixels(viewport);
  return {v.x + f.x * v.w, v.y + f.y * v.h, f.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const ViewportPixels v = Pixels(viewport);
  const float nx = (screen.x - v.x) / v.w * 2 - 1, ny = (screen.y - v.y) / v.h * 2 - 1;
  // In perspective the depth sets the spread, so at z = 0 every pixel maps to the camera's own
  // position.
  const float halfH = orthographic ? orthographicSize : screen.z * std::tan(glm::radians(fieldOfView) / 2);
  const Vector3 local{nx * halfH * aspect(), ny * halfH, screen.z};
  return transform().position() + transform().rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  const Vector3 direction = orthographic ? transform().forward() : glm::normalize(origin - transform().position());
  return {origin, direction};
}

bool Camera::IsVisible(const Vector3& world, int layer) const {
  // Must come first: it also keeps the index into layerCullDistances within 0..31.
  if (!SeesLayer(layer)) return false;
  const float limit = layerCullDistances[static_cast<std::size_t>(layer)] > 0
                          ? layerCullDistances[static_cast<std::size_t>(layer)]
                          : farClipPlane;
  // This is depth, not straight-line distance: a point 40 ahead and 30 to the side counts as 40,
  // not 50.
  const float depthAlongView = glm::dot(world - transform().position(), transform().forward());
  return depthAlongView >= nearClipPlane && depthAlongView <= limit;
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("orthographic", &Camera::orthographic);
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("cullingMask", &Camera::cullingMask);
  t.Field("depth", &Camera::depth);
  t.Field("layerCullDistances", &Camera::layerCullDistances);
  t.Computed("enabled", [](const Camera& c) { return c.enabled(); });
}

}  // namespace ds
