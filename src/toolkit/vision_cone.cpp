#include "toolkit/vision_cone.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "toolkit/level_result.h"
#include "toolkit/vision_cone_geometry.h"
#include "toolkit/watched_sneak_level.h"

namespace vh {

namespace {
constexpr float kMinConeDirection = 0.00001f;  // world units: a target closer than this has no direction
}

void VisionCone::SetUp() {
  GameObject& go = owner_->gameObject();
  meshFilter_ = go.GetComponent<MeshFilter>();
  renderer_ = go.GetComponent<MeshRenderer>();
  renderer_->SetEnabled(true);
  if (!fovMaterial) fovMaterial = Material::Create("Unlit/Color");
  renderer_->material = fovMaterial;
  // The drawn cone keeps one mesh and refills it; a watcher that does not draw shows the scene's.
  if (style.drawsCone) {
    mesh_ = &meshFilter_->mesh();
    mesh_->name = "FOV";
    meshHold_ = meshFilter_->sharedMesh;
  }
}

VisionCone::~VisionCone() {
  if (mesh_) mesh_->FillOnRead(nullptr);
}

glm::vec3 VisionCone::DirFromAngle(float angleInDegrees, float verticalAngleInDegrees, bool angleIsGlobal) const {
  if (!angleIsGlobal) angleInDegrees += head->eulerAngles().y;
  return cone::RayDirection(angleInDegrees, verticalAngleInDegrees);
}

void VisionCone::UpdateMesh() {
  if (!mesh_) return;
  PhysicsWorld& world = PhysicsWorld::Of(owner_->runtime());
  // A fill still pending is replaced whole by this one, and nothing read it: drop it.
  mesh_->FillOnRead(nullptr);
  world.CancelDeferred(*this);
  if (rayCount < 1) {
    // The angular step would divide by zero: draw nothing rather than a cone of NaN points.
    if (!badRayCountReported_) Debug::LogErrorf("{}: rayCount {} is below 1; the cone is not drawn", owner_->name(), rayCount);
    badRayCountReported_ = true;
    mesh_->Clear();
    return;
  }
  Transform& h = *head;
  shot_.origin = h.position();
  shot_.toLocal = h.worldToLocalMatrix();
  // The yaw is read once for all rays (DirFromAngle would read it per ray; the value is the same).
  shot_.yaw = h.eulerAngles().y;
  shot_.viewAngle = viewAngle;
  shot_.verticalAngle = verticalAngle;
  shot_.viewRadius = viewRadius;
  shot_.rayCount = rayCount;
  shot_.detectionMask = detectionMask;
  shot_.triggers = world.queriesHitTriggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
  world.Defer(*this);
  mesh_->FillOnRead(this);
}

void VisionCone::FillMesh(Mesh&) { PhysicsWorld::Of(owner_->runtime()).RunDeferred(*this); }

void VisionCone::RunQueries() {
  mesh_->FillOnRead(nullptr);
  BuildMesh();
}

void VisionCone::BuildMesh() {
  const Shot& s = shot_;
  const int n = s.rayCount;
  vertices_.clear();
  triangles_.clear();
  vertices_.push_back(glm::vec3(0.0f));
  for (int i = 0; i <= n; ++i) {
    const float a = cone::RayAngle(s.viewAngle, n, i);
    const glm::vec3 d = cone::RayDirection(a + s.yaw, -s.verticalAngle);
    RaycastHit hit;
    // The ray query takes the direction only; the unhit end uses the unnormalised d.
    const glm::vec3 world = Physics::Raycast(s.origin, d, hit, s.viewRadius, s.detectionMask, s.triggers)
                                ? hit.point
                                : s.origin + s.viewRadius * d;
    vertices_.push_back(glm::vec3(s.toLocal * glm::vec4(world, 1.0f)));
    if (i >= 1) {
      // Vertex i + 1 is the one just appended: centre, left, right.
      triangles_.push_back(0);
      triangles_.push_back(i);
      triangles_.push_back(i + 1);
    }
  }
  mesh_->Clear();
  mesh_->SetVertices(vertices_);
  mesh_->SetTriangles(triangles_);
  mesh_->RecalculateNormals();
}

void VisionCone::FindVisibleEnemies() {
  visibleEnemies.clear();
  Transform& h = *head;
  const glm::vec3 origin = h.position();
  const glm::vec3 forward = h.forward();
  Physics::OverlapSphere(origin, viewRadius, enemyMask, candidates_);
  for (const Ref<Collider>& candidate : candidates_) {
    Collider* c = candidate.get();
    if (!c) continue;  // gone with a handler's doing earlier in this pass
    Transform& t = c->transform();
    glm::vec3 dir = t.position() - origin;
    const float length = glm::length(dir);
    dir = length > kMinConeDirection ? dir / length : glm::vec3(0.0f);
    if (!cone::WithinOpening(forward, dir, viewAngle)) continue;
    const float dist = glm::distance(origin, t.position());
    if (Physics::Raycast(origin, dir, dist, obstacleMask)) continue;
    visibleEnemies.push_back(&t);
    onEnemyDetected.Invoke();
    Debug::Logf("Enemy detected: {}", t.gameObject().name);
    // A handler may have ended the watcher (a fail start switching objects off); the collected
    // candidates stay valid for this pass because destruction is deferred to the end of the frame.
  }
  if (visibleEnemies.empty()) onNoEnemyDetected.Invoke();
}

// ---- reactions ------------------------------------------------------------------------------------

void VisionCone::OnEnemyDetection() {
  if (style.enemyDetectionGated && !CanbeDetect) return;
  DetectionReaction(Via::Enemy);
  if (host_) host_->AfterEnemyDetection();
}

void VisionCone::OnKissDetection() {
  Debug::Log("OnKissDetection");
  if (!CanbeDetect) return;
  DetectionReaction(Via::Kiss);
}

void VisionCone::DetectionReaction(Via via) {
  Mom->SetTrigger("OnDetection");
  if (style.lookAround == VisionConeStyle::LookAround::Speed) MomRotation->speed = 0.0f;
  else if (via == Via::Enemy) MomRotation->SetEnabled(false);
  IsDetected = true;
  fovMaterial->color = DetectionColor;
  QuestionMark->gameObject().SetActive(true);
  if (!IsAlarmSoundPlaying) {
    AlarmSound->Play();
    IsAlarmSoundPlaying = true;
  }
  owner_->Invoke("StopSound", kAlarmTime);
  if (style.pausesSneakSound)
    if (WatchedSneakLevel* sneak = WatchedSneakLevel::Current()) sneak->FunnySoundPause();
  CanbeDetect = false;
  PlayerHealth += 1;
  if (resetRoutine_.IsNull()) resetRoutine_ = owner_->StartCoroutine(HealthReset());
  owner_->Invoke("MakeDetectableAgain", kRearmTime);
  Debug::Logf("Player health: {}", PlayerHealth);
  // Equality on purpose: a third hit inside the window starts no second fail.
  if (PlayerHealth == kFailingHits) owner_->Invoke("MomBehaviourOnEnemyDetection", kFailStartDelay);
}

void VisionCone::OnNoEnemyDetect() {
  NoTargetReaction(Via::Enemy);
  if (host_) host_->AfterNoEnemyDetect();
}

void VisionCone::NoKissDetection() {
  Debug::Log("OnNoKissDetection");
  NoTargetReaction(Via::Kiss);
}

void VisionCone::NoTargetReaction(Via) {
  Mom->SetTrigger("OnNoEnemyDetect");
  if (style.lookAround == VisionConeStyle::LookAround::Speed) MomRotation->speed = 1.0f;
  else MomRotation->SetEnabled(true);
  IsDetected = false;
  QuestionMark->gameObject().SetActive(false);
  fovMaterial->color = NormalColor;
}

void VisionCone::StopSound() {
  IsAlarmSoundPlaying = false;
  AlarmSound->Pause();
}

void VisionCone::MakeDetectableAgain() {
  if (style.rearm == VisionConeStyle::Rearm::OnlyWhileHeld && !(host_ && host_->IsKissHeld())) return;
  CanbeDetect = true;
}

void VisionCone::StartHealthResetProcess() { resetRoutine_ = owner_->StartCoroutine(HealthReset()); }

Routine VisionCone::HealthReset() {
  co_await Wait(kWindowTime);
  PlayerHealth = 0;
  Debug::Logf("Player health: {}", PlayerHealth);
  resetRoutine_ = RoutineHandle{};
}

void VisionCone::MomBehaviourOnEnemyDetection() {
  // A fail that falls due after the level was won is dropped; the watcher goes on looking.
  if (!LevelResult::ClaimFail(*owner_)) return;
  if (host_) host_->OnFailStart();
  LevelFailDialogue();
  levelCompleteUI->gameObject().SetActive(false);
  if (WatchedSneakLevel* sneak = WatchedSneakLevel::Current()) sneak->StopProgress();
}

void VisionCone::LevelFailDialogue() {
  if (!LevelResult::ClaimFail(*owner_)) return;
  owner_->StartCoroutine(FailRoutine());
}

Routine VisionCone::FailRoutine() {
  co_await Wait(kFailScreenDelay);
  // From the next frame the cone collapses to the head point and the query finds nothing.
  viewRadius = 0.0f;
  viewAngle = 0.0f;
  if (style.enablesMomOnFail) MomOnFail->SetEnabled(true);
  Mom->SetTrigger("RotateMom");
  QuestionMark->gameObject().SetActive(false);
  levelFailUI->Show();
  LevelFailSound->Play();
  WatchedSneakLevel* sneak = WatchedSneakLevel::Current();
  if (style.stopsSneakFootsteps && sneak) sneak->StopFootstepRoutine();
  if (host_) host_->OnFailScreenShown();
  if (sneak) sneak->PauseRunningAudioSource();
  AlarmSound->Pause();
  if (style.deactivatesAfterFail) owner_->gameObject().SetActive(false);
}

void VisionCone::AgainCheckDetection() {
  // No threshold test follows: the count may pass 2 here without a fail.
  PlayerHealth = IsDetected ? PlayerHealth + 1 : 0;
}

void VisionCone::OnTriggerEnter(Collider& other) {
  const GameObject& go = other.gameObject();
  if (go.CompareTag("Player")) {
    onEnemyDetected.Invoke();
    Debug::Logf("Player Tag{}", go.name);
  }
  Debug::Logf("Other Tag{}", go.name);
}

}  // namespace vh
