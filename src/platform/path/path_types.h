#pragma once
// Registers the path components (WaypointPath, DollyCart, PathFollower) with their fields and handlers.
namespace vh {

void RegisterPathTypes();

}  // namespace vh
