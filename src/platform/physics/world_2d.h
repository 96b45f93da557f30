#pragma once
// Private to the physics folder: the Box2D side of PhysicsWorld.
//
// Every Rigidbody2D is a b2Body carrying the fixtures of the colliders on its object; a collider
// without one gets a static body of its own. Box2D makes contacts only where a dynamic body takes
// part, so trigger overlaps are found here instead, after each step: every trigger fixture asks the
// broadphase for candidates and b2TestOverlap decides. That covers kinematic-against-kinematic and
// code-moved static volumes too.
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include "platform/physics/collider_2d.h"
#include "platform/physics/contact_pairs.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace vh::detail {

class World2D {
 public:
  World2D();
  ~World2D();
  World2D(const World2D&) = delete;
  World2D& operator=(const World2D&) = delete;

  void Add(Collider2D& c);
  void Remove(Collider2D& c);
  void Add(Rigidbody2D& rb);
  void Remove(Rigidbody2D& rb);

  void Step(float dt);
  [[nodiscard]] std::vector<ContactEvent<Collider2D>>& events() { return events_; }
  // Shapes and transforms changed by code.
  void Sync();

  bool Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance, std::uint32_t mask,
               bool hitTriggers, RaycastHit2D& hit);
  // Colliders touching the circle, in creation order; valid until the next query.
  const std::vector<Collider2D*>& OverlapCircle(const glm::vec2& point, float radius, std::uint32_t mask,
                                                bool hitTriggers);

  [[nodiscard]] static bool IsCurrent(const Collider2D& c, std::uint32_t serial) {
    return serial != 0 && c.serial_ == serial;
  }
  [[nodiscard]] std::size_t colliderCount() const { return colliderCount_; }

 private:
  struct ColliderEntry;
  struct BodyEntry;
  class Candidates;
  class RayCallback;

  static std::uint64_t OrderOf(const Collider2D& c);
  void Build(ColliderEntry& e);
  void Unbuild(ColliderEntry& e);
  [[nodiscard]] bool SameShape(const ColliderEntry& e) const;
  BodyEntry* FindBody(const GameObject& go) const;
  void SyncBody(BodyEntry& b, float dt);
  void WriteBack(BodyEntry& b);
  void RememberTransform(BodyEntry& b);
  void CollectTriggerPairs();

  b2World world_;
  std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // slot - 1; null: free
  std::vector<std::uint32_t> freeColliders_;
  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::vector<std::uint32_t> freeBodies_;
  std::size_t colliderCount_ = 0;
  std::size_t bodyCount_ = 0;
  std::uint32_t serials_ = 0;

  std::vector<ContactPair<Collider2D>> pairs_, currentPairs_;
  std::vector<ContactEvent<Collider2D>> events_;
  std::vector<b2Fixture*> candidates_;
  std::vector<Collider2D*> overlap_;
};

}  // namespace vh::detail
