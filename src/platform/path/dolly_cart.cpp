/*
 * Each update adds speed times the frame time to the cart's position, then places its object on
 * the path.
 */
#include "platform/path/dolly_cart.h"

namespace vh {

void DollyCart::SetCartPosition(float p) {
  WaypointPath* w = path.get();
  if (!w) {
    // Without a path the raw value is kept.
    position = p;
    return;
  }
  position = w->StandardizeUnit(p, positionUnits);
  transform().SetPosition(w->EvaluatePositionAtUnit(position, positionUnits));
  if (followRotation) transform().SetRotation(w->EvaluateOrientationAtUnit(position, positionUnits));
}

void DollyCart::Move(float dt) { SetCartPosition(position + speed * dt); }

void DollyCart::Update() { Move(static_cast<float>(runtime().clock().deltaTime)); }

}  // namespace vh
