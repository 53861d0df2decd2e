#include "platform/math/Math.h"

namespace rp {

float wrapDegrees(float a) {
  float r = std::fmod(a, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Quat quatFromEuler(Vec3 e) {
  Quat qy = glm::angleAxis(e.y * kDeg2Rad, vec::up);
  Quat qx = glm::angleAxis(e.x * kDeg2Rad, vec::right);
  Quat qz = glm::angleAxis(e.z * kDeg2Rad, vec::forward);
  return glm::normalize(qy * qx * qz);
}

Vec3 eulerFromQuat(Quat q) {
  Mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row]. M = Ry * Rx * Rz gives m12 = -sin(x).
  auto at = [&](int row, int col) { return m[col][row]; };
  float sx = -at(1, 2);
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x, y, z;
  if (std::fabs(sx) > 0.99999f) {
    // Looking straight up or down: roll folds into yaw.
    x = std::asin(sx);
    z = 0.0f;
    y = std::atan2(-at(2, 0), at(0, 0));
  } else {
    x = std::asin(sx);
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  }
  return {wrapDegrees(x * kRad2Deg), wrapDegrees(y * kRad2Deg), wrapDegrees(z * kRad2Deg)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = normalized(forward);
  if (sqrMagnitude(f) < 1e-10f) return identityQuat();
  Vec3 r = glm::cross(up, f);
  if (sqrMagnitude(r) < 1e-10f) {
    // Forward parallel to up: pick any right axis.
    r = glm::cross(vec::forward, f);
    if (sqrMagnitude(r) < 1e-10f) r = vec::right;
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  Mat3 m(r, u, f);  // columns: x, y, z axes
  return glm::normalize(glm::quat_cast(m));
}

Quat slerpClamped(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

float angleBetween(Quat a, Quat b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

}  // namespace rp
