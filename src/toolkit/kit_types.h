#pragma once
// Registers the stand-alone kits' component types: the top-down spotting and shooter kit
// (FOVMechanic, FOVGraphic, ShootingMechanic, BulletMechanic, PlayerController, EyeRays,
// PatrolMechanic), the charged throw (ProjectileCharacter), the drawn path and pointer followers
// (PatchCreator, ObjectMover, MoveTowardsBoy, HandMovement) and the playground's PlaygroundCorners.
namespace vh {

void RegisterKitTypes();

}  // namespace vh
