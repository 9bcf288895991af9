#pragma once
// Vector maths for the whole game. World y is up; a heading is degrees about +y, 0 facing +z and
// growing towards +x. Euler angles are degrees applied z, then x, then y (so (90, 0, 0) looks
// straight down and (0, h, 0) is heading h).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace ds {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 right{1, 0, 0};
}  // namespace Vec3

/// Rotation from Euler angles in degrees (z first, then x, then y).
Quaternion QuatFromEuler(const Vector3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
Vector3 EulerFromQuat(const Quaternion& q);
/// Rotation of `degrees` about `axis`.
Quaternion AngleAxis(float degrees, const Vector3& axis);

/// The rotation whose forward (+z) points along `forward` with its up as near `up` as it can be;
/// no rotation for a zero forward, and a forward along `up` keeps a level right axis (+x).
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
/// Spherical interpolation along the shorter arc, fraction clamped to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

/// Linear interpolation with the fraction clamped to 0..1.
float Lerp(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
/// Interpolation of angles in degrees along the shorter arc, fraction clamped to 0..1.
float LerpAngle(float a, float b, float t);
float Clamp01(float v);
/// Round to the nearest integer, an exact half going to the even neighbour.
int RoundToEven(double v);

/// "x y z" with up to six significant digits, as scripts print and compare vectors.
std::string FormatVector(const Vector3& v);

}  // namespace ds
