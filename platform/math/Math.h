#pragma once
// Vectors and rotations for the whole game: glm types with the conventions the game relies on.
// Euler angles are degrees, applied z first, then x, then y (R = Ry * Rx * Rz), read back in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <algorithm>
#include <cmath>

namespace rp {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

inline constexpr float kDeg2Rad = 0.0174532924f;
inline constexpr float kRad2Deg = 57.2957795f;

namespace vec {
inline const Vec3 zero{0.0f, 0.0f, 0.0f};
inline const Vec3 one{1.0f, 1.0f, 1.0f};
inline const Vec3 up{0.0f, 1.0f, 0.0f};
inline const Vec3 right{1.0f, 0.0f, 0.0f};
inline const Vec3 forward{0.0f, 0.0f, 1.0f};
}  // namespace vec

inline Quat identityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation from Euler angles in degrees (z, then x, then y).
Quat quatFromEuler(Vec3 eulerDeg);
// Euler angles in degrees, each in [0, 360), such that quatFromEuler(result) == q.
Vec3 eulerFromQuat(Quat q);
// Rotation whose z axis points along `forward` and whose y axis leans toward `up` (world up by default).
// A zero forward gives the identity.
Quat lookRotation(Vec3 forward, Vec3 up = vec::up);
// Spherical interpolation with the factor clamped to [0, 1].
Quat slerpClamped(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float magnitude(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
inline float sqrMagnitude(Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline float distance(Vec3 a, Vec3 b) { return magnitude(a - b); }
// Unit vector, or zero for a (near) zero vector.
inline Vec3 normalized(Vec3 v) {
  float m = magnitude(v);
  return m > 1e-5f ? v / m : Vec3(0.0f);
}
// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float a);

}  // namespace rp
