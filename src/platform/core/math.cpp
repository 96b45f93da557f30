/*
 * Vector and quaternion helpers that take and return angles in degrees. The rotation functions
 * build on one another: RotateTowards measures with Angle and turns with SlerpUnclamped, Euler
 * multiplies three AngleAxis turns, and ToEuler undoes that product through the rotation matrix.
 * Several catch degenerate input before dividing by a length or an angle.
 */
#include "platform/core/math.h"

#include <algorithm>

namespace vh::math {

float Angle(const glm::vec3& a, const glm::vec3& b) {
  double den = std::sqrt(static_cast<double>(glm::dot(a, a)) * static_cast<double>(glm::dot(b, b)));
  if (den < 1e-15) return 0.0f;
  double c = std::clamp(static_cast<double>(glm::dot(a, b)) / den, -1.0, 1.0);
  return static_cast<float>(std::acos(c)) * kRad2Deg;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  glm::vec3 d = target - current;
  float sq = glm::dot(d, d);
  // Equal points return here even when maxDistance is negative, which otherwise moves away from
  // target, so the division below never meets zero.
  if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
  return current + d / std::sqrt(sq) * maxDistance;
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
  glm::quat q = glm::slerp(a, b, t);
  return glm::normalize(q);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Angle(const glm::quat& a, const glm::quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float dot = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  // Differences below about 0.16 degrees read as 0, which makes RotateTowards snap to its target.
  return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * kRad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

glm::quat Euler(const glm::vec3& d) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

glm::vec3 ToEuler(const glm::quat& qIn) {
  glm::quat q = glm::normalize(qIn);
  // Inverse of Euler() above (YXZ order).
  glm::mat3 m = glm::mat3_cast(q);
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 or 270, y and z turn about the same axis, so y carries both: Euler of (90,
    // 50, 20) reads back as about (90, 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative angle such as -0.00001 rounds to 360 itself, which must read
    // as 0.
    if (r >= 359.9999f) r = 0.0f;
    return r;
  };
  return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(up, f);
  // With up parallel to forward the cross product vanishes, so the x axis stands in for up.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(1, 0, 0), f);
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: x = right, y = up, z = forward
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace vh::math
