#pragma once
// A path through waypoints (local to the path's object), open or looped, joined by straight lines or
// by a Catmull-Rom curve that passes through every waypoint. Positions along it are given in one of
// three units:
//   PathUnits: waypoint index (1.5 is half way from waypoint 1 to waypoint 2)
//   Distance:  units of length from the first waypoint
//   Normalized: 0 at the start, 1 at the end
// A looped path wraps positions into its range; an open one clamps them.
//
// Distances are measured in the path's own space (its object's scale is not applied), from a table
// of samples that is rebuilt whenever the waypoints or settings change.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/runtime.h"

namespace vh {

enum class PathInterpolation : std::uint8_t { Linear, CatmullRom };
enum class PathPositionUnits : std::uint8_t { PathUnits, Distance, Normalized };

template <>
struct EnumNames<PathInterpolation> {
  static constexpr std::pair<const char*, int> list[] = {{"Linear", 0}, {"CatmullRom", 1}, {"Smooth", 1}};
  static constexpr const std::pair<const char*, int>* names = list;
  static constexpr int count = 3;
};
template <>
struct EnumNames<PathPositionUnits> {
  static constexpr std::pair<const char*, int> list[] = {{"PathUnits", 0}, {"Distance", 1}, {"Normalized", 2}};
  static constexpr const std::pair<const char*, int>* names = list;
  static constexpr int count = 3;
};

class WaypointPath : public Component {
 public:
  std::vector<glm::vec3> waypoints;  // local units
  bool looped = false;
  PathInterpolation interpolation = PathInterpolation::CatmullRom;
  int resolution = 20;  // distance samples per segment

  [[nodiscard]] float PathLength() const;  // units
  [[nodiscard]] float MaxUnit(PathPositionUnits units) const;
  // Wraps (looped) or clamps (open) a position into the path's range.
  [[nodiscard]] float StandardizeUnit(float position, PathPositionUnits units) const;
  [[nodiscard]] float ToPathUnits(float position, PathPositionUnits units) const;
  [[nodiscard]] float FromPathUnits(float t, PathPositionUnits units) const;

  [[nodiscard]] glm::vec3 EvaluatePositionAtUnit(float position, PathPositionUnits units) const;  // world
  // Unit direction of travel (world); the path object's forward for a path of fewer than two points.
  [[nodiscard]] glm::vec3 EvaluateTangentAtUnit(float position, PathPositionUnits units) const;
  // Facing along the tangent, with world up.
  [[nodiscard]] glm::quat EvaluateOrientationAtUnit(float position, PathPositionUnits units) const;

  [[nodiscard]] int segmentCount() const;

 private:
  [[nodiscard]] glm::vec3 LocalPoint(float t) const;    // t in path units, already standardized
  [[nodiscard]] glm::vec3 LocalTangent(float t) const;  // not normalized
  [[nodiscard]] glm::vec3 Waypoint(int i) const;        // with the mirrored ends of an open path
  void Refresh() const;

  // The distance table and what it was built from.
  mutable std::vector<float> distances_;  // cumulative, one per sample
  mutable std::vector<glm::vec3> builtFrom_;
  mutable bool builtLooped_ = false;
  mutable PathInterpolation builtInterpolation_ = PathInterpolation::Linear;
  mutable int builtResolution_ = 0;
  mutable bool built_ = false;
};

// Registers WaypointPath with the type registry.
void RegisterWaypointPath();

}  // namespace vh
