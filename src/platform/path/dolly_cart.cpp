/*
 * Moves an object along a path in one chain: Update feeds the frame time to Move, Move adds the
 * step to the stored position, and SetCartPosition standardizes the sum and writes the transform.
 */
#include "platform/path/dolly_cart.h"

#include "platform/core/reflection.h"

namespace vh {

void DollyCart::SetCartPosition(float p) {
  WaypointPath* w = path.get();
  // With no path the raw value is kept; the next call that finds a path standardizes it.
  if (!w) {
    position = p;
    return;
  }
  // On a looped path 10 long, 9.5 + 1 is stored as 0.5.
  position = w->StandardizeUnit(p, positionUnits);
  transform().SetPosition(w->EvaluatePositionAtUnit(position, positionUnits));
  if (followRotation) transform().SetRotation(w->EvaluateOrientationAtUnit(position, positionUnits));
}

void DollyCart::Move(float dt) { SetCartPosition(position + speed * dt); }

void DollyCart::Update() { Move(static_cast<float>(runtime().clock().deltaTime)); }

void RegisterDollyCart() {
  auto& r = TypeRegistry::Get();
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
}

}  // namespace vh
