/*
 * Static front for 2D queries, run on the current PhysicsWorld's 2D world. Whether triggers are
 * reported comes from queriesHitTriggers2D alone, as no call can override it. Results come back by
 * value or in the caller's vector.
 */
#include "platform/physics/physics_2d.h"

#include "platform/core/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_2d.h"

namespace vh {

Transform* RaycastHit2D::transform() const {
  // Null when the hit holds no living collider.
  Collider2D* c = collider.get();
  return c ? &c->transform() : nullptr;
}

glm::vec2 Physics2D::gravity() { return glm::vec2(0.0f, -9.81f); }

RaycastHit2D Physics2D::Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                LayerMask layerMask) {
  PhysicsWorld& w = PhysicsWorld::Current();
  // Starts as a default hit, which the world fills in through the last argument.
  RaycastHit2D hit;
  w.world2D().Raycast(origin, direction, distance, layerMask.value, w.queriesHitTriggers2D, hit);
  return hit;
}

Ref<Collider2D> Physics2D::OverlapCircle(const glm::vec2& point, float radius, LayerMask layerMask) {
  PhysicsWorld& w = PhysicsWorld::Current();
  const auto& found = w.world2D().OverlapCircle(point, radius, layerMask.value, w.queriesHitTriggers2D);
  // Takes the first entry of the world's list without comparing distances, or a null reference
  // when nothing overlaps.
  return found.empty() ? Ref<Collider2D>() : Ref<Collider2D>(found.front());
}

int Physics2D::OverlapCircle(const glm::vec2& point, float radius, LayerMask layerMask,
                             std::vector<Ref<Collider2D>>& out) {
  PhysicsWorld& w = PhysicsWorld::Current();
  const auto& found = w.world2D().OverlapCircle(point, radius, layerMask.value, w.queriesHitTriggers2D);
  // Earlier contents are discarded, so an empty result leaves an empty vector and returns 0.
  out.assign(found.begin(), found.end());
  return static_cast<int>(out.size());
}

}  // namespace vh
