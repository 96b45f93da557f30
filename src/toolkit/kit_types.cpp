#include "toolkit/kit_types.h"

#include "platform/animation/animator.h"
#include "platform/core/reflection.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "toolkit/fov_mechanic.h"
#include "toolkit/path_followers.h"
#include "toolkit/playground.h"
#include "toolkit/projectile_character.h"
#include "toolkit/shooting_mechanic.h"
#include "toolkit/top_down_movers.h"

namespace vh {

void RegisterKitTypes() {
  TypeRegistry& r = TypeRegistry::Get();

  // ---- top-down spotting and shooter kit --------------------------------------------------------
  r.Register<FOVMechanic>("FOVMechanic")
      .Field("obstacleMask", &FOVMechanic::obstacleMask)
      .Field("playerMask", &FOVMechanic::playerMask)
      .Field("viewRadius", &FOVMechanic::viewRadius)
      .Field("viewAngle", &FOVMechanic::viewAngle, 0.0, 360.0)
      .Field("patrolColor", &FOVMechanic::patrolColor)
      .Field("spottedColor", &FOVMechanic::spottedColor)
      .Field("playerBlockView", &FOVMechanic::playerBlockView)
      .Field("viewPlane", &FOVMechanic::viewPlane)
      .Field("OnSpottedEnter", &FOVMechanic::OnSpottedEnter)
      .Field("OnSpottedStay", &FOVMechanic::OnSpottedStay)
      .Field("OnSpottedExit", &FOVMechanic::OnSpottedExit)
      .Property("OnSpottedPlayer", [](FOVMechanic& f) { return static_cast<int>(f.OnSpottedPlayer.size()); })
      .Field("spottedPlayer", &FOVMechanic::spottedPlayer)
      .Field("material", &FOVMechanic::material)
      .Field("previousSpotted", &FOVMechanic::previousSpotted)
      .Handler("EventLogic", &FOVMechanic::EventLogic)
      .Handler("UpdatePlayer", &FOVMechanic::UpdatePlayerAt);
  r.Register<FOVGraphic>("FOVGraphic")
      .Field("fov", &FOVGraphic::fov)
      .Property("mesh", [](FOVGraphic& g) { return g.mesh() ? g.mesh()->vertexCount() : 0; })
      .Field("meshRes", &FOVGraphic::meshRes, 0.0, fov::kMaxMeshRes)
      .Field("stepCount", &FOVGraphic::stepCount)
      .Field("viewVertex", &FOVGraphic::viewVertex)
      .Handler("ShootRays", &FOVGraphic::ShootRays)
      .Handler("CreateMesh", &FOVGraphic::CreateMesh)
      .Handler("UpdateMesh", &FOVGraphic::UpdateMesh);
  r.Register<ShootingMechanic>("ShootingMechanic")
      .Field("movementSpeed", &ShootingMechanic::movementSpeed)
      .Field("rotationSpeed", &ShootingMechanic::rotationSpeed)
      .Field("stayAtDistanceRange", &ShootingMechanic::stayAtDistanceRange)
      .Field("facePlayer", &ShootingMechanic::facePlayer)
      .Field("followPlayer", &ShootingMechanic::followPlayer)
      .Field("stayAtDistance", &ShootingMechanic::stayAtDistance)
      .Field("shootDelay", &ShootingMechanic::shootDelay)
      .Field("bulletDestroyDelay", &ShootingMechanic::bulletDestroyDelay)
      .Field("shootAtSight", &ShootingMechanic::shootAtSight)
      .Field("player", &ShootingMechanic::player)
      .Field("bullet", &ShootingMechanic::bullet)
      .Field("fov", &ShootingMechanic::fov)
      .Field("nextBullet", &ShootingMechanic::nextBullet)
      .Property("GetAngle", [](ShootingMechanic& s) { return s.player ? s.GetAngle() : 0.0f; })
      .Handler("UpdatePlayer", &ShootingMechanic::UpdatePlayer)
      .Handler("Shoot", &ShootingMechanic::Shoot)
      .Handler("Move", &ShootingMechanic::Move);
  r.Register<BulletMechanic>("BulletMechanic")
      .Field("playerMask", &BulletMechanic::playerMask)
      .Field("speed", &BulletMechanic::speed)
      .Field("OnHit", &BulletMechanic::OnHit)
      .Field("body", &BulletMechanic::body)
      .Handler("DestroyBullet", &BulletMechanic::DestroyBullet);
  r.Register<PlayerController>("PlayerController")
      .Field("movementSpeed", &PlayerController::movementSpeed)
      .Field("rotationSpeed", &PlayerController::rotationSpeed)
      .Field("mainCamera", &PlayerController::mainCamera)
      .Field("body", &PlayerController::body)
      .Field("moveDirection", &PlayerController::moveDirection)
      .Field("mousePosition", &PlayerController::mousePosition)
      .Field("angle", &PlayerController::angle)
      .Handler("CaptureInput", &PlayerController::CaptureInput);
  r.Register<EyeRays>("EyeRays")
      .Field("movementSpeed", &EyeRays::movementSpeed)
      .Field("rotationSpeed", &EyeRays::rotationSpeed)
      .Field("rotate", &EyeRays::rotate)
      .Field("backtrack", &EyeRays::backtrack)
      .Field("loop", &EyeRays::loop)
      .Field("body", &EyeRays::body)
      .Field("patrolPoints", &EyeRays::patrolPoints)
      .Field("nextPatrolPoint", &EyeRays::nextPatrolPoint)
      .Field("index", &EyeRays::index)
      .Handler("PatrolLogic", &EyeRays::PatrolLogic)
      .Handler("StopPatrol", &EyeRays::StopPatrol)
      .Handler("ResumePatrol", &EyeRays::ResumePatrol);
  r.Register<PatrolMechanic>("PatrolMechanic");

  // ---- charged throw ----------------------------------------------------------------------------
  r.Register<ProjectileCharacter>("ProjectileCharacter")
      .Field("minLaunchForce", &ProjectileCharacter::minLaunchForce)
      .Field("maxLaunchForce", &ProjectileCharacter::maxLaunchForce)
      .Field("maxChargeTime", &ProjectileCharacter::maxChargeTime)
      .Field("maxLaunchAngle", &ProjectileCharacter::maxLaunchAngle)
      .Field("minLaunchAngle", &ProjectileCharacter::minLaunchAngle)
      .Field("maxHorizontalAngle", &ProjectileCharacter::maxHorizontalAngle)
      .Field("trajectoryDistance", &ProjectileCharacter::trajectoryDistance)
      .Field("aimLine", &ProjectileCharacter::aimLine)
      .Field("referenceObject", &ProjectileCharacter::referenceObject)
      .Field("trajectoryResolution", &ProjectileCharacter::trajectoryResolution)
      .Field("launchDirection", &ProjectileCharacter::launchDirection)
      .Field("isAiming", &ProjectileCharacter::isAiming)
      .Field("currentLaunchForce", &ProjectileCharacter::currentLaunchForce)
      .Field("chargeSpeed", &ProjectileCharacter::chargeSpeed)
      .Field("touchStartPos", &ProjectileCharacter::touchStartPos)
      .Handler("Aim", &ProjectileCharacter::Aim)
      .Handler("LaunchProjectile", &ProjectileCharacter::LaunchProjectile);

  // ---- drawn path and pointer followers ---------------------------------------------------------
  r.Register<PatchCreator>("PatchCreator")
      .Field("lineRenderer", &PatchCreator::lineRenderer)
      .Field("mainCamera", &PatchCreator::mainCamera)
      .Field("points", &PatchCreator::points)
      .Field("isDrawing", &PatchCreator::isDrawing)
      .Property("GetPathPoints", [](PatchCreator& p) { return p.GetPathPoints(); });
  r.Register<ObjectMover>("ObjectMover")
      .Field("pathCreator", &ObjectMover::pathCreator)
      .Field("speed", &ObjectMover::speed)
      .Field("pathPoints", &ObjectMover::pathPoints)
      .Field("targetIndex", &ObjectMover::targetIndex)
      .Field("isMoving", &ObjectMover::isMoving)
      .HandlerFn("MoveAlongPath", [](ObjectMover& m) { m.StartCoroutine(m.MoveAlongPath()); });
  r.Register<MoveTowardsBoy>("MoveTowardsBoy")
      .Field("target", &MoveTowardsBoy::target)
      .Field("speed", &MoveTowardsBoy::speed)
      .Field("shouldMove", &MoveTowardsBoy::shouldMove)
      .Field("Girl", &MoveTowardsBoy::Girl)
      .Handler("OnMoveButtonPressed", &MoveTowardsBoy::OnMoveButtonPressed);
  r.Register<HandMovement>("HandMovement")
      .Field("target", &HandMovement::target)
      .Field("offset", &HandMovement::offset)
      .Field("camera", &HandMovement::camera);

  r.Register<PlaygroundCorners>("PlaygroundCorners")
      .Field("corners", &PlaygroundCorners::corners)
      .Field("current", &PlaygroundCorners::current)
      .Handler("ShowCorner", &PlaygroundCorners::ShowCorner)
      .Handler("Next", &PlaygroundCorners::Next);
  r.Register<PlaygroundBallReset>("PlaygroundBallReset").Field("ball", &PlaygroundBallReset::ball);
  r.Register<PlaygroundDots>("PlaygroundDots")
      .Field("line", &PlaygroundDots::line)
      .Field("dotSize", &PlaygroundDots::dotSize)
      .Field("color", &PlaygroundDots::color);
  r.Register<PlaygroundHitFlash>("PlaygroundHitFlash")
      .Field("material", &PlaygroundHitFlash::material)
      .Field("hitColor", &PlaygroundHitFlash::hitColor)
      .Field("flashTime", &PlaygroundHitFlash::flashTime)
      .Field("hits", &PlaygroundHitFlash::hits);
}

}  // namespace vh
