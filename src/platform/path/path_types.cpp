/*
 * Binds text names to the members and methods of the path components in the type registry. Fields
 * are member pointers, so an m_ name and its plain twin share one member, while properties are
 * lambdas that call a getter.
 */
#include "platform/path/path_types.h"

#include <nlohmann/json.hpp>

#include "platform/path/dolly_cart.h"
#include "platform/path/path_follower.h"

namespace vh {

void RegisterPathTypes() {
  auto& r = TypeRegistry::Get();
  // pathLength goes through PathLength(), which rebuilds the distance table first if the waypoints
  // or settings have changed.
  r.Register<WaypointPath>("WaypointPath")
      .Field("waypoints", &WaypointPath::waypoints)
      .Field("looped", &WaypointPath::looped)
      .Field("interpolation", &WaypointPath::interpolation)
      .Field("resolution", &WaypointPath::resolution)
      .Property("pathLength", [](WaypointPath& p) { return p.PathLength(); });
  // The engine's camera package spells the cart's fields with an m_ prefix; both spellings work.
  r.Register<DollyCart>("DollyCart")
      .Field("path", &DollyCart::path)
      .Field("positionUnits", &DollyCart::positionUnits)
      .Field("speed", &DollyCart::speed)
      .Field("position", &DollyCart::position)
      .Field("followRotation", &DollyCart::followRotation)
      .Field("m_Path", &DollyCart::path)
      .Field("m_PositionUnits", &DollyCart::positionUnits)
      .Field("m_Speed", &DollyCart::speed)
      .Field("m_Position", &DollyCart::position);
  // The follower's percent, distance and isFollowing are exposed through getters because the state
  // behind them is private. Of the handlers, StartFollowing jumps back to startPercent, while
  // Resume only sets the following flag and keeps the current distance.
  r.Register<PathFollower>("PathFollower")
      .Field("path", &PathFollower::path)
      .Field("speed", &PathFollower::speed)
      .Field("startPercent", &PathFollower::startPercent)
      .Field("endBehaviour", &PathFollower::endBehaviour)
      .Field("followOnStart", &PathFollower::followOnStart)
      .Field("applyRotation", &PathFollower::applyRotation)
      .Field("onEndReached", &PathFollower::onEndReached)
      .Field("onBeginningReached", &PathFollower::onBeginningReached)
      .Property("percent", [](PathFollower& f) { return f.percent(); })
      .Property("distance", [](PathFollower& f) { return f.distance(); })
      .Property("isFollowing", [](PathFollower& f) { return f.isFollowing(); })
      .Handler("StartFollowing", &PathFollower::StartFollowing)
      .Handler("Pause", &PathFollower::Pause)
      .Handler("Resume", &PathFollower::Resume);
}

}  // namespace vh
