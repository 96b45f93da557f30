#pragma once
// A camera dolly cart: moves its object along a WaypointPath at `speed` position units a second, in
// the update pass. `position` is where it is, in `positionUnits` (distance by default). Every update
// it standardizes the position (a looped path wraps it, an open path clamps it to [0, end]), writes
// that value back, and puts its object there, facing along the path when followRotation is on. Code
// may set `position` at any time; the cart applies it in its next update, or at once through
// SetCartPosition.
#include "platform/path/waypoint_path.h"

namespace vh {

class DollyCart : public Component {
 public:
  Ref<WaypointPath> path;
  PathPositionUnits positionUnits = PathPositionUnits::Distance;
  float speed = 0.0f;     // position units per second
  float position = 0.0f;  // position units
  bool followRotation = true;

  // Sets the position (standardized) and moves the object there now.
  void SetCartPosition(float p);
  // Advances by speed x dt and places the object (Update does this with the frame time).
  void Move(float dt);

  void Update() override;
};

// Registers DollyCart with the type registry.
void RegisterDollyCart();

}  // namespace vh
