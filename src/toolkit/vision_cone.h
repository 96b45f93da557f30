#pragma once
// A watcher's vision cone: a flat coloured cone drawn on the floor, a target query, the detection and
// no-target reactions, the three-second window that counts hits and the fail sequence.
//
// What a frame does (the controller calls these from its Update, in its own order):
//   FindVisibleEnemies(): every collider on enemyMask within viewRadius of the head whose direction
//     is strictly inside half of viewAngle from the head's forward axis (a full 3D angle) and has no
//     obstacleMask collider in front of it is visible: onEnemyDetected is raised for it and it is
//     logged. No visible target: onNoEnemyDetected. The scene binds the two events to a handler pair
//     of the controller: (OnEnemyDetection, OnNoEnemyDetect) or (OnKissDetection, NoKissDetection).
//   UpdateMesh(): rayCount + 1 rays from the head, tilted down by verticalAngle and turned by the
//     head's yaw, cut by detectionMask colliders, become a fan of rayCount triangles in the head's
//     local space on the watcher's own mesh. The mesh is kept and refilled: no allocation a frame.
//     The rays are cast when the mesh is next read (drawn, or read by a test or tool) against the
//     world as it was at UpdateMesh, or before the world changes, whichever comes first: the mesh
//     reads the same as if it had been built at once, and where nothing draws it no ray is cast.
//
// An accepted detection (CanbeDetect) closes detection for 1 s (MakeDetectableAgain), counts a hit
// (PlayerHealth) and opens a three-second window at the first hit after a reset (later hits do not
// extend it). The hit that brings the count to exactly 2 starts the fail 0.1 s later
// (MomBehaviourOnEnemyDetection); the fail routine collapses the cone 1 s after that and opens the
// fail screen. Timeline of a target that stays in view: first hit at 0, detection open again at 1 s,
// second hit the frame after, fail start at about 1.1 s, fail screen at about 2.1 s.
//
// The cone is a piece a controller holds (FOVCustomize, BoyHangKiss, FOVkiss), or the whole of the
// VisionConeWatcher component. Its delayed calls and routines are the controller's: the controller's
// type registers the piece's handlers under their names with AddVisionConeMembers, and the scene
// binds the events to them. Nothing it schedules is ever cancelled.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/events.h"
#include "platform/core/layer_mask.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "shell/level_complete_ui.h"
#include "shell/level_fail_ui.h"

namespace vh {

class Collider;

// The switches of the three watcher controllers. The defaults are the sneak level's watcher
// (FOVCustomize).
struct VisionConeStyle {
  enum class Rearm : std::uint8_t {
    Always,         // MakeDetectableAgain opens detection
    OnlyWhileHeld,  // only if the host's kiss is held at that moment; otherwise it stays closed (BoyHangKiss)
  };
  enum class LookAround : std::uint8_t {
    Speed,   // MomRotation's speed 0 on detection, 1 on the no-target reaction
    Enable,  // OnEnemyDetection disables MomRotation, both no-target handlers enable it,
             // OnKissDetection leaves it alone (FOVkiss)
  };

  bool drawsCone = true;               // false: the scene's mesh is shown as it is, only recoloured (FOVkiss)
  bool enemyDetectionGated = true;     // OnEnemyDetection tests CanbeDetect (FOVkiss: accepts every call)
  Rearm rearm = Rearm::Always;
  LookAround lookAround = LookAround::Speed;
  bool pausesSneakSound = true;        // the sneak controller's background sound on detection (BoyHangKiss: false)
  bool enablesMomOnFail = true;        // the fail routine enables MomOnFail (FOVkiss: false)
  bool stopsSneakFootsteps = true;     // the fail routine stops the sneak controller's footsteps (FOVkiss: false)
  bool deactivatesAfterFail = false;   // the fail routine ends by switching the watcher's object off (FOVkiss)
};

// What the cone asks of, and tells, its controller.
class VisionConeHost {
 public:
  virtual ~VisionConeHost() = default;
  // For Rearm::OnlyWhileHeld: the kiss button is held now.
  [[nodiscard]] virtual bool IsKissHeld() const { return false; }
  // First thing of the fail start (BoyHangKiss releases the kiss and disables the heart image).
  virtual void OnFailStart() {}
  // In the fail routine after the fail screen and the sneak footsteps: pause the path followers.
  virtual void OnFailScreenShown() {}
  // After OnEnemyDetection's and OnNoEnemyDetect's reactions (FOVkiss couples its meter here).
  virtual void AfterEnemyDetection() {}
  virtual void AfterNoEnemyDetect() {}
};

class VisionCone final : private MeshSource, private DeferredQueries {
 public:
  VisionCone() = default;
  ~VisionCone();

  static constexpr float kDefaultViewRadius = 10.0f;  // world units
  static constexpr float kDefaultViewAngle = 120.0f;  // degrees
  static constexpr float kDefaultVerticalAngle = 45.0f;  // degrees
  static constexpr int kDefaultRayCount = 50;
  static constexpr float kAlarmTime = 3.0f;       // s, each accepted detection to its StopSound
  static constexpr float kRearmTime = 1.0f;       // s, each accepted detection to MakeDetectableAgain
  static constexpr float kWindowTime = 3.0f;      // s, first hit to the count's reset
  static constexpr float kFailStartDelay = 0.1f;  // s, second hit to MomBehaviourOnEnemyDetection
  static constexpr float kFailScreenDelay = 1.0f; // s, fail start to the fail screen
  static constexpr int kFailingHits = 2;
  static constexpr float kSetViewAngle = 40.0f;   // degrees, SetViewAngle()

  // ---- settings, set in the scene ---------------------------------------------------------------
  float viewRadius = kDefaultViewRadius;        // world units: ray reach and query radius
  float viewAngle = kDefaultViewAngle;          // degrees, full horizontal opening
  float verticalAngle = kDefaultVerticalAngle;  // degrees, downward tilt of the drawn rays
  LayerMask enemyMask;      // candidate targets
  LayerMask obstacleMask;   // block the line of sight to a target
  LayerMask detectionMask;  // stop the drawn rays
  Ref<Transform> head;      // origin of every ray and of the query; forward = the detection axis
  int rayCount = kDefaultRayCount;  // angular steps of the drawn cone; below 1 nothing is drawn
  Ref<Animator> Mom;        // triggers "OnDetection", "OnNoEnemyDetect", "RotateMom"
  EventList onEnemyDetected;    // once a frame per visible target
  EventList onNoEnemyDetected;  // every frame with no visible target
  Ref<Material> fovMaterial;    // created ("Unlit/Color") at set-up when empty
  Ref<LevelFailUI> levelFailUI;
  Ref<Image> QuestionMark;      // over the watcher while it detects
  Ref<LevelCompleteUI> levelCompleteUI;  // deactivated when the fail starts
  Ref<Animator> MomRotation;    // the look-around turning
  Ref<Animator> MomOnFail;      // disabled until the fail routine
  Ref<AudioSource> AlarmSound;
  Ref<AudioSource> LevelFailSound;
  glm::vec4 DetectionColor{1.0f, 0.1f, 0.1f, 0.6f};  // RGBA 0..1, cone while detecting
  glm::vec4 NormalColor{1.0f, 1.0f, 0.6f, 0.4f};     // RGBA 0..1, cone otherwise
  bool CanbeDetect = true;

  // ---- run-time state ---------------------------------------------------------------------------
  std::vector<Ref<Transform>> visibleEnemies;  // found by the last query
  int PlayerHealth = 0;       // accepted hits in the current window (a count of hits, not a life)
  bool IsDetected = false;    // from an accepted detection to the next no-target reaction
  bool IsAlarmSoundPlaying = false;

  VisionConeStyle style;

  void Bind(Component& owner, VisionConeHost* host = nullptr) {
    owner_ = &owner;
    host_ = host;
  }

  // Set-up, when the watcher is first enabled: the mesh holder and renderer of the owner's object,
  // the renderer enabled, fovMaterial (created when empty) on the renderer, the cone's mesh.
  void SetUp();
  // The standard frame: FindVisibleEnemies, then UpdateMesh.
  void Tick() {
    FindVisibleEnemies();
    UpdateMesh();
  }

  void FindVisibleEnemies();
  void UpdateMesh();
  // Direction of one drawn ray; without angleIsGlobal the head's yaw is added to the horizontal angle.
  [[nodiscard]] glm::vec3 DirFromAngle(float angleInDegrees, float verticalAngleInDegrees, bool angleIsGlobal) const;

  // ---- handlers ---------------------------------------------------------------------------------
  void OnEnemyDetection();
  void OnKissDetection();
  void OnNoEnemyDetect();
  void NoKissDetection();
  void StopSound();
  void MakeDetectableAgain();
  void StartHealthResetProcess();
  void MomBehaviourOnEnemyDetection();
  void LevelFailDialogue();
  void AgainCheckDetection();
  void SetViewAngle() { viewAngle = kSetViewAngle; }

  // The trigger-volume variant (FOVkiss): the watcher's own trigger reports an entering collider.
  void OnTriggerEnter(Collider& other);

  // The cone's mesh (after SetUp), for tests and tools.
  [[nodiscard]] const Mesh* mesh() const { return mesh_; }
  [[nodiscard]] bool healthResetRunning() const { return !resetRoutine_.IsNull(); }

 private:
  enum class Via : std::uint8_t { Enemy, Kiss };
  void DetectionReaction(Via via);
  void NoTargetReaction(Via via);
  Routine HealthReset();
  Routine FailRoutine();
  // The fan, from the pose and settings taken at UpdateMesh.
  void BuildMesh();
  void FillMesh(Mesh& mesh) override;
  void RunQueries() override;

  // What UpdateMesh took for the fan built later.
  struct Shot {
    glm::vec3 origin{0.0f};
    glm::mat4 toLocal{1.0f};
    float yaw = 0.0f;
    float viewAngle = 0.0f;
    float verticalAngle = 0.0f;
    float viewRadius = 0.0f;
    int rayCount = 0;
    LayerMask detectionMask;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
  };
  Shot shot_;

  Component* owner_ = nullptr;
  VisionConeHost* host_ = nullptr;
  Ref<MeshFilter> meshFilter_;
  Ref<MeshRenderer> renderer_;
  Mesh* mesh_ = nullptr;  // the filter's own mesh, refilled every frame
  std::shared_ptr<const Mesh> meshHold_;  // keeps mesh_ alive while a fill is pending on it
  RoutineHandle resetRoutine_;
  bool badRayCountReported_ = false;
  // Reused every frame, so that the query and the rebuild allocate nothing once grown.
  std::vector<Ref<Collider>> candidates_;
  std::vector<glm::vec3> vertices_;
  std::vector<int> triangles_;
};

// Registers every field and handler of the cone on a controller type, reaching the piece through
// `cone` (Host& -> VisionCone&), so that `BoyHangKiss.viewAngle` and `call BoyHangKiss.SetViewAngle`
// work. The delayed calls the cone schedules go through these handler names.
template <class Host, class Access>
void AddVisionConeMembers(TypeBuilder<Host>& b, Access cone) {
  using Part = std::remove_reference_t<decltype(cone(std::declval<Host&>()))>;
  b.FieldOf("viewRadius", cone, &Part::viewRadius)
      .FieldOf("viewAngle", cone, &Part::viewAngle)
      .FieldOf("verticalAngle", cone, &Part::verticalAngle)
      .FieldOf("enemyMask", cone, &Part::enemyMask)
      .FieldOf("obstacleMask", cone, &Part::obstacleMask)
      .FieldOf("detectionMask", cone, &Part::detectionMask)
      .FieldOf("head", cone, &Part::head)
      .FieldOf("rayCount", cone, &Part::rayCount)
      .FieldOf("Mom", cone, &Part::Mom)
      .FieldOf("onEnemyDetected", cone, &Part::onEnemyDetected)
      .FieldOf("onNoEnemyDetected", cone, &Part::onNoEnemyDetected)
      .FieldOf("fovMaterial", cone, &Part::fovMaterial)
      .FieldOf("levelFailUI", cone, &Part::levelFailUI)
      .FieldOf("QuestionMark", cone, &Part::QuestionMark)
      .FieldOf("levelCompleteUI", cone, &Part::levelCompleteUI)
      .FieldOf("MomRotation", cone, &Part::MomRotation)
      .FieldOf("MomOnFail", cone, &Part::MomOnFail)
      .FieldOf("AlarmSound", cone, &Part::AlarmSound)
      .FieldOf("LevelFailSound", cone, &Part::LevelFailSound)
      .FieldOf("DetectionColor", cone, &Part::DetectionColor)
      .FieldOf("NormalColor", cone, &Part::NormalColor)
      .FieldOf("CanbeDetect", cone, &Part::CanbeDetect)
      .FieldOf("visibleEnemies", cone, &Part::visibleEnemies)
      .FieldOf("PlayerHealth", cone, &Part::PlayerHealth)
      .FieldOf("IsDetected", cone, &Part::IsDetected)
      .FieldOf("IsAlarmSoundPlaying", cone, &Part::IsAlarmSoundPlaying)
      .HandlerOf("FindVisibleEnemies", cone, &Part::FindVisibleEnemies)
      .HandlerOf("UpdateMesh", cone, &Part::UpdateMesh)
      .HandlerOf("OnEnemyDetection", cone, &Part::OnEnemyDetection)
      .HandlerOf("OnKissDetection", cone, &Part::OnKissDetection)
      .HandlerOf("OnNoEnemyDetect", cone, &Part::OnNoEnemyDetect)
      .HandlerOf("NoKissDetection", cone, &Part::NoKissDetection)
      .HandlerOf("StopSound", cone, &Part::StopSound)
      .HandlerOf("MakeDetectableAgain", cone, &Part::MakeDetectableAgain)
      .HandlerOf("StartHealthResetProcess", cone, &Part::StartHealthResetProcess)
      .HandlerOf("MomBehaviourOnEnemyDetection", cone, &Part::MomBehaviourOnEnemyDetection)
      .HandlerOf("LevelFailDialogue", cone, &Part::LevelFailDialogue)
      .HandlerOf("AgainCheckDetection", cone, &Part::AgainCheckDetection)
      .HandlerOf("SetViewAngle", cone, &Part::SetViewAngle);
}

}  // namespace vh
