#include "platform/math.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace ds {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion QuatFromEuler(const Vector3& d) {
  return AngleAxis(d.y, Vec3::up) * AngleAxis(d.x, Vec3::right) * AngleAxis(d.z, Vec3::forward);
}

Vector3 EulerFromQuat(const Quaternion& q) {
  // Inverse of R = Ry * Rx * Rz (the YXZ Tait-Bryan order).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float x, y, z;
  glm::extractEulerAngleYXZ(glm::mat4(m), y, x, z);
  auto wrap = [](float rad) {
    float deg = std::fmod(glm::degrees(rad), 360.0f);
    if (deg < 0) deg += 360.0f;
    if (deg >= 360.0f - 1e-4f) deg = 0;  // keep -0.00001 from reading as 359.99999
    return deg;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

float LerpAngle(float a, float b, float t) {
  float delta = std::fmod(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return a + delta * Clamp01(t);
}

int RoundToEven(double v) { return static_cast<int>(std::nearbyint(v)); }

std::string FormatVector(const Vector3& v) {
  char buf[96];
  auto tidy = [](float f) { return std::fabs(f) < 5e-7f ? 0.0f : f; };
  std::snprintf(buf, sizeof buf, "%g %g %g", tidy(v.x), tidy(v.y), tidy(v.z));
  return buf;
}

}  // namespace ds
