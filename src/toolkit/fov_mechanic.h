#pragma once
// The top-down spotting sensor and its view drawing.
//
// FOVMechanic (the sensor) makes its drawing object from the "FOV" template as a child when it is
// created and keeps that object's material. FOVGraphic (on the drawing object) casts the fan of rays
// every frame after the per-frame steps (LateUpdate), decides which player is spotted and rebuilds
// the view mesh; the sensor's own per-frame step (Update) colours the view and raises the spotted
// events, so it reacts to the spotting of the previous frame.
//
// The fan: stepCount = round(viewAngle × meshRes) rays (halves to even; 270 with the defaults), step
// s = viewAngle / stepCount, ray i at yaw − viewAngle/2 + s·i for i < stepCount, so the last ray is
// one step short of the right edge (−67.5° … +67° with the defaults). A ray stops at an obstacle; at
// a player only with playerBlockView, otherwise it is drawn through the player at full length. The
// spotted player is the last player hit in the sweep, left edge to right.
//
// Planes: by default the fan lies in the horizontal plane, about the vertical axis, with the yaw the
// sensor's Euler angle about y. A sensor in a top-down x–y yard (viewPlane XY) builds the same fan
// about the z axis instead: the centre ray along the sensor's right axis (its angle about z), the
// sweep from its left (+90° side) to its right, so that it works with the shooter and the player
// mover, which live in the x–y plane and turn about z.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/codec.h"
#include "platform/core/events.h"
#include "platform/core/layer_mask.h"
#include "platform/core/runtime.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace vh {

class Mesh;

enum class FovViewPlane : std::uint8_t { XZ = 0, XY = 1 };

template <>
struct EnumNames<FovViewPlane> {
  static constexpr std::pair<const char*, int> names[] = {{"XZ", 0}, {"XY", 1}};
  static constexpr int count = 2;
};

namespace fov {
// The fan's ray count and step for an opening and a resolution: round(viewAngle × meshRes) rays,
// viewAngle / count degrees apart (step 0 when there are no rays).
struct Fan {
  int stepCount = 0;
  float step = 0.0f;  // degrees
};
// Rays per degree at most (content refuses more), and so rays a fan casts at most.
inline constexpr double kMaxMeshRes = 20.0;
inline constexpr int kMaxFanRays = 360 * 20;
Fan FanFor(float viewAngle, float meshRes);
// Angle of ray i relative to the centre, degrees: −viewAngle/2 + step·i.
inline float RayAngle(const Fan& fan, float viewAngle, int i) { return -viewAngle / 2.0f + fan.step * static_cast<float>(i); }
}  // namespace fov

class FOVMechanic : public Component {
 public:
  static constexpr const char* kTemplate = "FOV";

  // ---- settings, set in the scene ---------------------------------------------------------------
  LayerMask obstacleMask;   // layers that stop the rays
  LayerMask playerMask;     // layers of spottable players
  float viewRadius = 5.0f;  // world units, ray length
  float viewAngle = 135.0f; // degrees, opening of the fan
  glm::vec4 patrolColor{0.0f, 0.0f, 0.0f, 0.5882353f};  // RGBA 0..1, nothing spotted
  glm::vec4 spottedColor{1.0f, 0.0f, 0.0f, 0.5882353f}; // RGBA 0..1, a player spotted
  bool playerBlockView = false;  // a ray that hits a player ends there
  FovViewPlane viewPlane = FovViewPlane::XZ;
  EventList OnSpottedEnter, OnSpottedStay, OnSpottedExit;
  // Called whenever the spotted player changes, including to none.
  Event<> OnSpottedPlayer;

  // ---- run-time state ---------------------------------------------------------------------------
  Ref<GameObject> spottedPlayer;  // the player spotted now, or none
  Ref<Material> material;         // the drawing object's material
  bool previousSpotted = false;   // a player was spotted in the previous sensor step

  void Awake() override;
  void Update() override { EventLogic(); }

  void EventLogic();
  // Sets spottedPlayer (null: none) and calls the OnSpottedPlayer callbacks.
  void UpdatePlayer(GameObject* player);
  // The same by object path, for bindings and the runner ("" or a path naming nothing: none).
  void UpdatePlayerAt(std::string path);
  // (sin a, 0, cos a), a = angleDeg plus the sensor's yaw unless angleIsGlobal.
  [[nodiscard]] glm::vec3 DirFromAngle(float angleDeg, bool angleIsGlobal) const;
  // The drawing object made at creation (null if the template could not be built).
  [[nodiscard]] GameObject* drawing() const { return drawing_.get(); }

 private:
  Ref<GameObject> drawing_;
};

class FOVGraphic : public Component, private MeshSource {
 public:
  FOVGraphic() = default;
  ~FOVGraphic() override;
  FOVGraphic(const FOVGraphic&) = delete;
  FOVGraphic& operator=(const FOVGraphic&) = delete;

  Ref<FOVMechanic> fov;  // found among the object's parents at creation
  float meshRes = 2.0f;  // rays per degree
  int stepCount = 0;     // rays of the current frame
  std::vector<glm::vec3> viewVertex;  // world points, ray ends of the current frame

  void Awake() override;
  void LateUpdate() override { UpdateMesh(); }

  void UpdateMesh() {
    ShootRays();
    CreateMesh();
  }
  void ShootRays();
  // The fan in the drawing object's space; the mesh takes it when it is next read (drawn, or read by
  // a test or tool), so that where nothing draws it nothing is copied or recomputed.
  void CreateMesh();
  [[nodiscard]] Mesh* mesh() const { return mesh_; }

 private:
  void FillMesh(Mesh& mesh) override;

  Mesh* mesh_ = nullptr;  // the mesh holder's own mesh, refilled every frame
  std::shared_ptr<const Mesh> meshHold_;  // keeps mesh_ alive while a fill is pending on it
  // Reused every frame: the rebuild allocates nothing once grown.
  std::vector<glm::vec3> vertices_;
  std::vector<int> triangles_;
};

// Registers FOVMechanic and FOVGraphic with the type registry.
void RegisterFOVMechanic();

}  // namespace vh
