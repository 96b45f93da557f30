/*
 * Forwards one call to the three components' own registration functions, the path's first.
 */
#include "platform/path/path_types.h"

#include "platform/path/dolly_cart.h"
#include "platform/path/path_follower.h"
#include "platform/path/waypoint_path.h"

namespace vh {

void RegisterPathTypes() {
  RegisterWaypointPath();
  RegisterDollyCart();
  RegisterPathFollower();
}

}  // namespace vh
