/*
 * Evaluates a curve through waypoints, either straight or as a Catmull-Rom spline. Internally a
 * point is a path unit t: the whole part picks the segment, the fraction the place in it.
 * Positions given as distance or as a fraction of the length are converted to t through a table of
 * cumulative lengths, which Refresh rebuilds when its inputs change. The Evaluate methods convert
 * first, sample in local space and then apply the object's transform.
 */
#include "platform/path/waypoint_path.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace vh {

int WaypointPath::segmentCount() const {
  int n = static_cast<int>(waypoints.size());
  if (n < 2) return 0;
  // Four waypoints make three segments, or four when looped, as the last then joins the first.
  return looped ? n : n - 1;
}

// Takes indices just outside the list, which the spline needs as neighbours of the first and last
// segments. An open path needs two waypoints or more here; LocalPoint and LocalTangent return
// earlier for fewer.
glm::vec3 WaypointPath::Waypoint(int i) const {
  int n = static_cast<int>(waypoints.size());
  // C++ % keeps the sign, hence the added n: with n = 4, index -1 becomes 3.
  if (looped) return waypoints[static_cast<std::size_t>(((i % n) + n) % n)];
  // An open path continues straight past its ends, so the curve leaves them without a kink.
  if (i < 0) return 2.0f * waypoints[0] - waypoints[1];
  if (i >= n) return 2.0f * waypoints[static_cast<std::size_t>(n - 1)] - waypoints[static_cast<std::size_t>(n - 2)];
  return waypoints[static_cast<std::size_t>(i)];
}

glm::vec3 WaypointPath::LocalPoint(float t) const {
  int n = static_cast<int>(waypoints.size());
  if (n == 0) return glm::vec3(0.0f);
  if (n == 1) return waypoints[0];
  int segs = segmentCount();
  // At the very end t equals segs; the min keeps the last segment, so u becomes 1 and the final
  // waypoint is reached.
  int i = std::min(static_cast<int>(std::floor(t)), segs - 1);
  float u = t - static_cast<float>(i);
  glm::vec3 p1 = Waypoint(i), p2 = Waypoint(i + 1);
  if (interpolation == PathInterpolation::Linear) return p1 + (p2 - p1) * u;
  glm::vec3 p0 = Waypoint(i - 1), p3 = Waypoint(i + 2);
  float u2 = u * u, u3 = u2 * u;
  // Gives p1 at u = 0 and p2 at u = 1, so the curve passes through its waypoints.
  return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 WaypointPath::LocalTangent(float t) const {
  int n = static_cast<int>(waypoints.size());
  if (n < 2) return glm::vec3(0.0f, 0.0f, 1.0f);
  int segs = segmentCount();
  int i = std::min(static_cast<int>(std::floor(t)), segs - 1);
  float u = t - static_cast<float>(i);
  glm::vec3 p1 = Waypoint(i), p2 = Waypoint(i + 1);
  if (interpolation == PathInterpolation::Linear) return p2 - p1;
  glm::vec3 p0 = Waypoint(i - 1), p3 = Waypoint(i + 2);
  // The derivative of LocalPoint's cubic by u; its length varies, and EvaluateTangentAtUnit
  // normalizes it.
  return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u +
                 3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * u * u);
}

void WaypointPath::Refresh() const {
  // The fields are public and can change without notice, so the table is checked against copies of
  // the values it was built from. The transform is not among them, because lengths are measured
  // between local points.
  if (built_ && builtFrom_ == waypoints && builtLooped_ == looped && builtInterpolation_ == interpolation &&
      builtResolution_ == resolution)
    return;
  built_ = true;
  builtFrom_ = waypoints;
  builtLooped_ = looped;
  builtInterpolation_ = interpolation;
  builtResolution_ = resolution;
  int res = std::max(1, resolution);
  int samples = segmentCount() * res;
  // Entry k is the length up to t = k / res. Without segments the table is a single 0, so the
  // length is 0.
  distances_.assign(static_cast<std::size_t>(samples + 1), 0.0f);
  glm::vec3 prev = LocalPoint(0.0f);
  for (int k = 1; k <= samples; ++k) {
    glm::vec3 p = LocalPoint(static_cast<float>(k) / static_cast<float>(res));
    distances_[static_cast<std::size_t>(k)] = distances_[static_cast<std::size_t>(k - 1)] + glm::length(p - prev);
    prev = p;
  }
}

float WaypointPath::PathLength() const {
  Refresh();
  return distances_.empty() ? 0.0f : distances_.back();
}

float WaypointPath::MaxUnit(PathPositionUnits units) const {
  switch (units) {
    case PathPositionUnits::PathUnits: return static_cast<float>(segmentCount());
    case PathPositionUnits::Distance: return PathLength();
    case PathPositionUnits::Normalized: return 1.0f;
  }
  return 0.0f;
}

float WaypointPath::StandardizeUnit(float position, PathPositionUnits units) const {
  float max = MaxUnit(units);
  if (!(max > 0.0f) || !std::isfinite(position)) return 0.0f;
  if (looped) {
    float r = std::fmod(position, max);
    if (r < 0.0f) r += max;
    // Adding max to a tiny negative remainder can round to max itself; returning 0 keeps the
    // result below max. An ordinary case: -1 on a length of 10 gives 9.
    return r >= max ? 0.0f : r;
  }
  return math::Clamp(position, 0.0f, max);
}

float WaypointPath::ToPathUnits(float position, PathPositionUnits units) const {
  float p = StandardizeUnit(position, units);
  if (units == PathPositionUnits::PathUnits) return p;
  // This call also refreshes distances_, so it must come before the search below.
  float length = PathLength();
  if (!(length > 0.0f)) return 0.0f;
  float distance = units == PathPositionUnits::Distance ? p : p * length;
  // The sample just past the distance, then linear between it and the one before.
  auto it = std::lower_bound(distances_.begin(), distances_.end(), distance);
  if (it == distances_.begin()) return 0.0f;
  if (it == distances_.end()) return static_cast<float>(segmentCount());
  std::size_t k = static_cast<std::size_t>(it - distances_.begin());
  float d0 = distances_[k - 1], d1 = distances_[k];
  // One segment at resolution 2 with the table 0, 1, 3: distance 2 finds k = 2, f = 0.5, and the
  // result is (1 + 0.5) / 2 = 0.75. Equal neighbours, from coincident points, use f = 0.
  float f = d1 > d0 ? (distance - d0) / (d1 - d0) : 0.0f;
  return (static_cast<float>(k - 1) + f) / static_cast<float>(std::max(1, resolution));
}

float WaypointPath::FromPathUnits(float t, PathPositionUnits units) const {
  t = StandardizeUnit(t, PathPositionUnits::PathUnits);
  if (units == PathPositionUnits::PathUnits) return t;
  Refresh();
  if (distances_.size() < 2) return 0.0f;
  float s = t * static_cast<float>(std::max(1, resolution));
  // Stops one short of the last entry so that k + 1 exists; at the end of an open path f is then
  // 1. With the table 0, 1, 3 at resolution 2, t = 0.75 gives s = 1.5 and distance 2, the inverse
  // of ToPathUnits.
  std::size_t k = std::min(static_cast<std::size_t>(s), distances_.size() - 2);
  float f = s - static_cast<float>(k);
  float distance = distances_[k] + (distances_[k + 1] - distances_[k]) * f;
  if (units == PathPositionUnits::Distance) return distance;
  float length = distances_.back();
  return length > 0.0f ? distance / length : 0.0f;
}

glm::vec3 WaypointPath::EvaluatePositionAtUnit(float position, PathPositionUnits units) const {
  return transform().TransformPoint(LocalPoint(ToPathUnits(position, units)));
}

glm::vec3 WaypointPath::EvaluateTangentAtUnit(float position, PathPositionUnits units) const {
  glm::vec3 local = LocalTangent(ToPathUnits(position, units));
  glm::vec3 world = transform().TransformDirection(local);
  float len = glm::length(world);
  // Coincident waypoints can give a zero tangent, which has no direction to normalize; the path
  // object's forward stands in.
  return len > 1e-6f ? world / len : transform().forward();
}

glm::quat WaypointPath::EvaluateOrientationAtUnit(float position, PathPositionUnits units) const {
  return math::LookRotation(EvaluateTangentAtUnit(position, units), {0, 1, 0});
}

void RegisterWaypointPath() {
  auto& r = TypeRegistry::Get();
  r.Register<WaypointPath>("WaypointPath")
      .Field("waypoints", &WaypointPath::waypoints)
      .Field("looped", &WaypointPath::looped)
      .Field("interpolation", &WaypointPath::interpolation)
      .Field("resolution", &WaypointPath::resolution)
      .Property("pathLength", [](WaypointPath& p) { return p.PathLength(); });
}

}  // namespace vh
