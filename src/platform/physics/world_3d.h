#pragma once
// Private to the physics folder: the Bullet side of PhysicsWorld.
//
// Two Bullet worlds share one collision configuration:
//  - the query world (btCollisionWorld, no dynamics) holds one object per collider, triggers included.
//    Its broadphase serves raycasts and sphere overlaps (exact tests in shape_geometry.h), and its
//    narrowphase finds trigger overlaps: the pair filter lets only pairs with a trigger in, so solid
//    static pairs cost nothing.
//  - the dynamics world holds one rigid body per Rigidbody (a compound of the solid colliders on its
//    object) and a static copy of every other solid collider, for gravity and contacts.
//
// The world watches every transform on the path from a collider to its root (a TransformWatcher): each
// is kept once in a table with the local values last seen, and a transform's setters queue it when
// written. A sync takes only the queued transforms, and from each one that really changed walks down
// its children to re-pose the colliders below it. A collider's shape setters queue it the same way.
// So a sync costs what changed since the last one, not what the world holds; queries sync first, and
// so does every fixed step.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_pairs.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_geometry.h"

namespace vh::detail {

class World3D final : private TransformWatcher {
 public:
  World3D();
  ~World3D();
  World3D(const World3D&) = delete;
  World3D& operator=(const World3D&) = delete;

  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);

  // One fixed step: sync from code, step the bodies, write their poses back, find the overlapping
  // pairs and append their events to events().
  void Step(float dt);
  [[nodiscard]] std::vector<ContactEvent<Collider>>& events() { return events_; }
  // Shapes and transforms changed by code since the last sync: what every query and step runs first.
  void SyncAll() { SyncTransforms(); }
  void SyncTransforms();
  // A collider's shape field was written (its setters call this); the next sync rebuilds it if the
  // shape differs from the one built.
  void Reshaped(Collider& c);

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t mask,
               bool hitTriggers, RaycastHit& hit);
  // Colliders touching or inside the sphere, in creation order; valid until the next query.
  const std::vector<Collider*>& OverlapSphere(const glm::vec3& center, float radius, std::uint32_t mask,
                                              bool hitTriggers);

  // Readers waiting for their queries (see DeferredQueries).
  void Defer(DeferredQueries& q);
  void RunDeferred(DeferredQueries& q);
  void Cancel(DeferredQueries& q);
  // A run of queries between which nothing moves: synced once, at its start (Physics::QueryBatch).
  void BeginBatch() {
    SyncUnlessDeferred();
    ++unsyncedQueries_;
  }
  void EndBatch() { --unsyncedQueries_; }

  [[nodiscard]] static bool IsCurrent(const Collider& c, std::uint32_t serial) {
    return serial != 0 && c.serial_ == serial;
  }
  [[nodiscard]] std::size_t colliderCount() const { return colliderCount_; }
  [[nodiscard]] std::size_t bodyCount() const { return bodyCount_; }

 private:
  struct Watched;
  struct ColliderEntry;
  struct BodyEntry;
  class QueryDispatcher;
  class TriggerPairFilter;
  struct RayPolicy;
  struct SpherePolicy;

  std::uint32_t Acquire(const Transform& t);
  void Release(std::uint32_t index);
  void TransformGone(std::uint32_t key) override;
  void SyncShapes();
  void SyncGone();
  void BuildChain(ColliderEntry& e);
  void ReleaseChain(ColliderEntry& e);

  // Before the world changes: every waiting reader runs against the world as it still is.
  void BeforeChange() {
    if (!deferred_.empty()) RunAllDeferred();
  }
  void RunAllDeferred();
  void SyncUnlessDeferred() {
    if (unsyncedQueries_ == 0) SyncTransforms();
  }

  void Build(ColliderEntry& e);
  void RemoveObjects(ColliderEntry& e);
  void Rebuild(ColliderEntry& e);
  void Resync(ColliderEntry& e);
  void Place(ColliderEntry& e, const glm::vec3& position, const glm::quat& rotation);
  [[nodiscard]] bool SameShape(const ColliderEntry& e) const;
  void AddMirror(ColliderEntry& e);

  BodyEntry* FindBody(const GameObject& go) const;
  void DetachBody(BodyEntry& b);
  void RebuildBody(BodyEntry& b);
  void SyncBody(BodyEntry& b);
  void WriteBack(BodyEntry& b);
  void RememberTransform(BodyEntry& b);

  static std::uint64_t OrderOf(const Collider& c);
  void CollectTriggerPairs();
  void CollectCollisionPairs();
  [[nodiscard]] ColliderEntry* EntryOf(const btCollisionObject* o, int childIndex) const;

  // Bullet, in construction order (destroyed in reverse).
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<QueryDispatcher> queryDispatcher_;
  std::unique_ptr<btDbvtBroadphase> queryBroadphase_;
  std::unique_ptr<TriggerPairFilter> pairFilter_;
  std::unique_ptr<btCollisionWorld> queryWorld_;
  std::unique_ptr<btCollisionDispatcher> dynDispatcher_;
  std::unique_ptr<btDbvtBroadphase> dynBroadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamicsWorld_;

  std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // slot - 1; null: free
  // Colliders whose shape fields were written since the last sync: (slot, serial).
  std::vector<std::pair<std::uint32_t, std::uint32_t>> reshaped_;
  std::vector<std::uint32_t> freeColliders_;
  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::vector<std::uint32_t> freeBodies_;
  std::size_t colliderCount_ = 0;
  std::size_t bodyCount_ = 0;
  std::uint32_t serials_ = 0;

  std::vector<Watched> watched_;
  std::vector<std::uint32_t> freeWatched_;
  bool gone_ = false;       // a watched transform went while a collider's path held it
  std::uint64_t epoch_ = 0;  // syncs that re-posed something
  // Reused by each sync: changed transforms to walk down from, and the colliders below them.
  std::vector<const Transform*> walk_;
  std::vector<ColliderEntry*> moved_;

  std::uint64_t detection_ = 1;  // trigger detections so far, plus one
  std::vector<ContactPair<Collider>> triggerPairs_, currentTriggerPairs_;
  std::vector<ContactPair<Collider>> collisionPairs_, currentCollisionPairs_;
  std::vector<ContactEvent<Collider>> events_;

  std::vector<DeferredQueries*> deferred_;  // waiting, in the order deferred
  int unsyncedQueries_ = 0;                 // a waiting reader's queries or a batch are running: no sync

  // Reused by the queries so that they do not allocate.
  btAlignedObjectArray<const btDbvtNode*> nodeStack_;
  std::vector<Collider*> overlap_;
};

}  // namespace vh::detail
