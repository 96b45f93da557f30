#pragma once
// The geometry of a watcher's vision cone, apart from the scene: the direction of one drawn ray, the
// angles of the drawn rays, and the opening test of the target query.
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/math.h"

namespace vh::cone {

// Direction of one drawn ray for a horizontal angle a and a vertical angle v, both in degrees:
// (sin a, sin v, cos v · cos a). The x component is not multiplied by cos v and the vector is not
// normalised, so its length is √(1 + sin²v · sin²a): 1 on the axis, about 1.17 at the edge of a
// 120° cone tilted by 45°. The unhit edge rays of the drawn cone therefore reach a little past the
// view radius, which the target query (a sphere of that radius) never does.
inline glm::vec3 RayDirection(float horizontalDegrees, float verticalDegrees) {
  const float a = horizontalDegrees * math::kDeg2Rad;
  const float v = verticalDegrees * math::kDeg2Rad;
  return {std::sin(a), std::sin(v), std::cos(v) * std::cos(a)};
}

// Horizontal angle of drawn ray i of rayCount + 1 rays spanning viewAngle degrees, leftmost first:
// −A/2 + (A / n)·i. rayCount must be at least 1.
inline float RayAngle(float viewAngle, int rayCount, int i) {
  const float step = viewAngle / static_cast<float>(rayCount);
  return -viewAngle / 2.0f + step * static_cast<float>(i);
}

// The target query's opening test: the full 3D angle between the head's forward axis and the
// direction to the target is strictly less than half the opening. A target exactly on the edge is
// not seen.
inline bool WithinOpening(const glm::vec3& forward, const glm::vec3& toTarget, float viewAngle) {
  return math::Angle(forward, toTarget) < viewAngle / 2.0f;
}

}  // namespace vh::cone
