/*
 * Turns a sensor's view settings into rays, a spotted player and a triangle fan. ShootRays casts
 * the rays, stores their ends in viewVertex and reports a changed player through UpdatePlayer.
 * CreateMesh must run after it, since viewVertex is what it turns into local vertices and
 * triangles, which FillMesh later hands to the mesh. EventLogic works apart from the rays: it
 * compares spottedPlayer with previousSpotted to pick the colour and raise the events.
 */
#include "toolkit/fov_mechanic.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"

namespace vh {

namespace fov {
Fan FanFor(float viewAngle, float meshRes) {
  Fan f;
  f.stepCount = math::RoundToInt(viewAngle * meshRes);
  // No rays (or a negative count from a negative opening) draws nothing rather than dividing by 0.
  if (f.stepCount < 0) f.stepCount = 0;
  // Content keeps meshRes and viewAngle in range; code that sets them otherwise still casts a
  // bounded fan each frame.
  if (f.stepCount > kMaxFanRays) f.stepCount = kMaxFanRays;
  // The step comes from the limited count, so a capped fan still spans the whole opening: 360
  // degrees at 40 rays per degree asks for 14400 rays, gets 7200, and the step becomes 0.05
  // instead of 0.025.
  f.step = f.stepCount > 0 ? viewAngle / static_cast<float>(f.stepCount) : 0.0f;
  return f;
}
}  // namespace fov

// ---- the sensor ---------------------------------------------------------------------------------

void FOVMechanic::Awake() {
  GameObject* view = runtime().Instantiate(kTemplate, &transform());
  if (!view) {
    Debug::LogErrorf("{}: the \"{}\" template could not be built; the sensor draws and spots nothing", name(), kTemplate);
    return;
  }
  drawing_ = view;
  // Without a renderer on the template's own object, material stays empty; EventLogic then skips
  // the colour but still raises its events.
  if (auto* r = view->GetComponent<MeshRenderer>()) material = r->sharedMaterial();
}

void FOVMechanic::EventLogic() {
  if (spottedPlayer) {
    if (material) material->color = spottedColor;
    // The test comes before the flag is set, so the first spotted step raises both Enter and Stay.
    // A direct switch from one player to another raises no Enter or Exit, because only the
    // presence of a player is compared.
    if (!previousSpotted) OnSpottedEnter.Invoke();
    previousSpotted = true;
    OnSpottedStay.Invoke();
  } else {
    if (material) material->color = patrolColor;
    if (previousSpotted) OnSpottedExit.Invoke();
    previousSpotted = false;
  }
}

void FOVMechanic::UpdatePlayer(GameObject* player) {
  // Stored before the callbacks run, so that they read the new player. There is no comparison
  // here: a repeated call with the same player invokes them again.
  spottedPlayer = player;
  OnSpottedPlayer.Invoke();
}

void FOVMechanic::UpdatePlayerAt(std::string path) {
  UpdatePlayer(path.empty() ? nullptr : runtime().FindByPath(path));
}

glm::vec3 FOVMechanic::DirFromAngle(float angleDeg, bool angleIsGlobal) const {
  // With a final angle of 0 the result is +z, and with 90 it is +x.
  if (!angleIsGlobal) angleDeg += transform().eulerAngles().y;
  const float a = angleDeg * math::kDeg2Rad;
  return {std::sin(a), 0.0f, std::cos(a)};
}

// ---- the drawing --------------------------------------------------------------------------------

void FOVGraphic::Awake() {
  fov = gameObject().GetComponentInParent<FOVMechanic>();
  if (auto* f = GetComponent<MeshFilter>()) {
    mesh_ = &f->mesh();
    mesh_->name = "FOV";
    // Taken after mesh() so that the hold covers the mesh mesh_ points at; the destructor still
    // uses that raw pointer.
    meshHold_ = f->sharedMesh;
  }
}

FOVGraphic::~FOVGraphic() {
  // Withdraws this object as the mesh's source, since a later read would otherwise call FillMesh
  // on a destroyed object.
  if (mesh_) mesh_->FillOnRead(nullptr);
}

void FOVGraphic::ShootRays() {
  // Cleared before the sensor test, so that without a sensor CreateMesh builds an empty fan rather
  // than repeating the last one.
  viewVertex.clear();
  FOVMechanic* sensor = fov.get();
  if (!sensor) return;
  const Transform& eye = sensor->transform();
  const fov::Fan fan = fov::FanFor(sensor->viewAngle, meshRes);
  stepCount = fan.stepCount;

  // The drawing object's parent mirrored in x turns the whole fan backwards.
  const Transform* parent = transform().parent();
  // Only the sign of the scale counts, and zero counts as positive. With k = -1 both components of
  // a direction flip, a half turn: (0.6, 0, 0.8) becomes (-0.6, 0, -0.8).
  const float k = (parent ? parent->localScale().x : transform().localScale().x) >= 0.0f ? 1.0f : -1.0f;
  const glm::vec3 origin = eye.position();
  const glm::vec3 drawOrigin = transform().position();
  // Both layer sets share one cast, so each ray yields a single hit; if that is an obstacle, the
  // ray spots nobody.
  const LayerMask mask{sensor->obstacleMask.value | sensor->playerMask.value};
  const bool xy = sensor->viewPlane == FovViewPlane::XY;
  // The yaw is read once for the fan: about y in the horizontal plane, about z in an x–y yard.
  const glm::vec3 euler = eye.eulerAngles();
  const float yaw = xy ? euler.z : euler.y;
  const float radius = sensor->viewRadius;

  GameObject* candidate = nullptr;
  const Physics::QueryBatch batch;  // nothing moves between the rays
  for (int i = 0; i < fan.stepCount; ++i) {
    glm::vec3 d;
    if (xy) {
      // Left (+90° side of the facing) to right, the facing being the sensor's right axis.
      const float a = (yaw - fov::RayAngle(fan, sensor->viewAngle, i)) * math::kDeg2Rad;
      // With yaw 0 and a 90 degree opening, ray 0 has a = +45 and points to (0.71, 0.71, 0).
      d = {k * std::cos(a), k * std::sin(a), 0.0f};
    } else {
      const float a = (yaw + fov::RayAngle(fan, sensor->viewAngle, i)) * math::kDeg2Rad;
      // The same ray 0 has a = -45 here and points to (-0.71, 0, 0.71), left of +z.
      d = {k * std::sin(a), 0.0f, k * std::cos(a)};
    }
    float length = radius;
    RaycastHit hit;
    if (Physics::Raycast(origin, d, hit, radius, mask)) {
      GameObject& hitObject = hit.collider->gameObject();
      // A layer that is in both masks counts as a player, not as an obstacle.
      const bool isPlayer = sensor->playerMask.Contains(hitObject.layer);
      if (!isPlayer || sensor->playerBlockView) length = hit.distance;
      if (isPlayer) candidate = &hitObject;
    }
    viewVertex.push_back(drawOrigin + glm::normalize(d) * length);
  }
  // Compared once after the sweep, so the callbacks run only on a change. A fan without rays
  // leaves candidate null and so clears a spotted player.
  if (candidate != sensor->spottedPlayer.get()) sensor->UpdatePlayer(candidate);
}

void FOVGraphic::CreateMesh() {
  if (!mesh_) return;
  const glm::mat4 toLocal = transform().worldToLocalMatrix();
  const int n = static_cast<int>(viewVertex.size());
  vertices_.clear();
  triangles_.clear();
  // Vertex 0 is the apex at the drawing object's origin, which puts the end of ray i at index i +
  // 1.
  vertices_.push_back(glm::vec3(0.0f));
  for (const glm::vec3& p : viewVertex) vertices_.push_back(glm::vec3(toLocal * glm::vec4(p, 1.0f)));
  // Neighbouring ends share a triangle with the apex: three points give (2, 1, 0) and (3, 2, 0),
  // while fewer than two give none.
  for (int i = 0; i + 1 < n; ++i) {
    triangles_.push_back(i + 2);
    triangles_.push_back(i + 1);
    triangles_.push_back(0);
  }
  // vertices_ and triangles_ stay as they are until the next CreateMesh, which replaces the fill.
  mesh_->FillOnRead(this);
}

void FOVGraphic::FillMesh(Mesh& mesh) {
  mesh.Clear();
  mesh.SetVertices(vertices_);
  mesh.SetTriangles(triangles_);
  // Normals are derived from the vertices and triangles, so this has to come last.
  mesh.RecalculateNormals();
}

void RegisterFOVMechanic() {
  auto& r = TypeRegistry::Get();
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
}

}  // namespace vh
