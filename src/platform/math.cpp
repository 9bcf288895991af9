#include "platform/math.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

namespace ds {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion QuatFromEuler(const Vector3& d) {
  return AngleAxis(d.y, Vec3::up) * AngleAxis(d.x, Vec3::right) * AngleAxis(d.z, Vec3::forward);
}

Vector3 EulerFromQuat(const Quaternion& q) {
  // R = Ry * Rx * Rz. Forward (R z) = (cos x sin y, -sin x, cos x cos y); the y parts of right
  // (R x) and up (R y) are sin z cos x and cos z cos x.
  const Quaternion n = glm::normalize(q);
  const Vector3 f = n * Vec3::forward, r = n * Vec3::right, u = n * Vec3::up;
  // atan2 rather than asin: asin loses most of its digits next to straight up or down.
  const float level = std::sqrt(f.x * f.x + f.z * f.z);
  const float x = std::atan2(-f.y, level);
  float y, z;
  if (level > 1e-5f) {
    y = std::atan2(f.x, f.z);
    z = std::atan2(r.y, u.y);
  } else {
    // Looking straight up or down: heading and roll turn about the same axis. Read it all as
    // heading, which is what a map camera means.
    z = 0;
    y = std::atan2(-r.z, r.x);
  }
  auto wrap = [](float rad) {
    float deg = std::fmod(glm::degrees(rad), 360.0f);
    if (deg < 0) deg += 360.0f;
    if (deg >= 360.0f - 1e-4f) deg = 0;  // keep -0.00001 from reading as 359.99999
    return deg;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float length = glm::length(forward);
  if (!(length > 1e-12f)) return Quaternion(1, 0, 0, 0);
  const Vector3 f = forward / length;
  Vector3 right = glm::cross(up, f);
  if (glm::length(right) < 1e-6f) right = Vec3::right;
  right = glm::normalize(right);
  const Vector3 trueUp = glm::cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  const float f = Clamp01(t);
  // glm takes the shorter way round only when the two agree in sign.
  return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0 ? -b : b, f));
}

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
