#pragma once
// The small math helpers the game relies on, with the engine's exact conventions.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vh {

// A half-line in world space, as cameras produce them for screen points.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  [[nodiscard]] glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vh

namespace vh::math {

inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = 0.0174532924f;

// Nearest integer with halves to even (10.5 -> 10, 11.5 -> 12).
// Saturates: beyond the int range the nearest end, NaN 0 (a cast of either would be undefined).
inline int RoundToInt(float v) {
  const double r = std::nearbyint(static_cast<double>(v));
  if (!(r == r)) return 0;
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(r);
}
inline float Round(float v) { return std::nearbyint(v); }

// Below 0 -> 0, above 1 -> 1; NaN passes through.
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// target if current = target or |target - current| <= maxDistance, else a step of maxDistance toward it.
inline glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistance) {
  const glm::vec2 d = target - current;
  const float l = glm::length(d);
  if (l == 0.0f || l <= maxDistance) return target;
  return current + d / l * maxDistance;
}

// Angle in degrees between two vectors; 0 when either is (nearly) zero.
float Angle(const glm::vec3& a, const glm::vec3& b);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);  // t clamped to 0..1
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
float Angle(const glm::quat& a, const glm::quat& b);  // degrees
// Rotation from Euler angles in degrees, applied z, then x, then y (the engine's order).
glm::quat Euler(const glm::vec3& degrees);
glm::vec3 ToEuler(const glm::quat& q);  // degrees, each in [0, 360)
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::quat AngleAxis(float degrees, const glm::vec3& axis);

}  // namespace vh::math
