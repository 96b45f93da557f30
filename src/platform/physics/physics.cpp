/*
 * Static front for 3D queries: each call looks up the current PhysicsWorld, settles whether
 * triggers count, and passes the work to its 3D world. The raycast overloads all funnel into the
 * one taking an origin, a direction and a hit. The overlap overloads differ only in where the
 * found colliders are stored. A QueryBatch brackets a run of queries on one world.
 */
#include "platform/physics/physics.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_3d.h"

namespace vh {
namespace {

bool HitsTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
  // Only UseGlobal reads the world's setting; otherwise Collide gives true and Ignore gives false,
  // whatever that setting is.
  return q == QueryTriggerInteraction::UseGlobal ? w.queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}

}  // namespace

Transform* RaycastHit::transform() const {
  // The checked reference gives null after a miss or once the collider is destroyed, so callers
  // must test the result.
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

// A constant, not read from the world.
glm::vec3 Physics::gravity() { return glm::vec3(0.0f, -9.81f, 0.0f); }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld& w = PhysicsWorld::Current();
  return w.world3D().Raycast(origin, direction, maxDistance, layerMask.value, HitsTriggers(w, triggers), hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
  // The hit is filled and then dropped; only the yes or no is returned.
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask, std::vector<Ref<Collider>>& out,
                           QueryTriggerInteraction triggers) {
  PhysicsWorld& w = PhysicsWorld::Current();
  const auto& found = w.world3D().OverlapSphere(center, radius, layerMask.value, HitsTriggers(w, triggers));
  // Replaces whatever the caller's vector held, keeping its capacity when that is enough.
  out.assign(found.begin(), found.end());
  return static_cast<int>(out.size());
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, Ref<Collider>* results, int capacity,
                                   LayerMask layerMask, QueryTriggerInteraction triggers) {
  // A null buffer or a capacity of zero or less returns 0 before any world is looked up.
  if (!results || capacity <= 0) return 0;
  PhysicsWorld& w = PhysicsWorld::Current();
  const auto& found = w.world3D().OverlapSphere(center, radius, layerMask.value, HitsTriggers(w, triggers));
  // With 7 found and a capacity of 4, the first 4 are written and 4 is returned, so a full buffer
  // may mean more were found. Slots beyond the count keep their old contents.
  const int n = std::min(capacity, static_cast<int>(found.size()));
  for (int i = 0; i < n; ++i) results[i] = found[static_cast<std::size_t>(i)];
  return n;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask,
                                                  QueryTriggerInteraction triggers) {
  std::vector<Ref<Collider>> out;
  OverlapSphere(center, radius, layerMask, out, triggers);
  return out;
}

void Physics::SyncTransforms() { PhysicsWorld::Current().world3D().SyncAll(); }

// The world is bound once here, so the destructor ends the batch on the same world even if the
// current one has changed. That world must outlive the batch.
Physics::QueryBatch::QueryBatch() : world_(PhysicsWorld::Current().world3D()) { world_.BeginBatch(); }
Physics::QueryBatch::~QueryBatch() { world_.EndBatch(); }

}  // namespace vh
