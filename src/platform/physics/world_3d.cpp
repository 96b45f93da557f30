// World3D: its two Bullet worlds, and the readers waiting for their queries.
#include "platform/physics/world_3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/slots.h"
#include "platform/physics/bullet_pool.h"
#include "platform/physics/world_3d_entries.h"

namespace vh::detail {

// Query objects are kept asleep so that Bullet does not recompute their bounds every step (the sync
// does it when they move), so activation says nothing here. What does: a pair in which neither
// collider moved since the last detection keeps its persistent manifold, and with it its answer, so
// the narrowphase is skipped (static trigger volumes against static furniture cost nothing).
class World3D::QueryDispatcher final : public btCollisionDispatcher {
 public:
  QueryDispatcher(const World3D& world, btCollisionConfiguration* config) : btCollisionDispatcher(config), world_(world) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return static_cast<const ColliderEntry*>(a->getUserPointer())->movedIn == world_.detection_ ||
           static_cast<const ColliderEntry*>(b->getUserPointer())->movedIn == world_.detection_;
  }

 private:
  const World3D& world_;
};

// Only pairs with a trigger reach the narrowphase of the query world; colliders of one object never
// pair with each other.
class World3D::TriggerPairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const ColliderEntry*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<const ColliderEntry*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!a->trigger && !b->trigger) return false;
    return &a->collider->gameObject() != &b->collider->gameObject();
  }
};

// ---- construction -----------------------------------------------------------------------------------

World3D::World3D() {
  UseBulletPool();
  btDefaultCollisionConstructionInfo info;
  // A level has tens of colliders; Bullet's default pools (4096 each) are sized for games with
  // thousands. Beyond the pool Bullet falls back to the heap.
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(info);

  queryDispatcher_ = std::make_unique<QueryDispatcher>(*this, config_.get());
  queryBroadphase_ = std::make_unique<btDbvtBroadphase>();
  pairFilter_ = std::make_unique<TriggerPairFilter>();
  queryBroadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
  queryWorld_ = std::make_unique<btCollisionWorld>(queryDispatcher_.get(), queryBroadphase_.get(), config_.get());
  queryWorld_->setForceUpdateAllAabbs(false);

  dynDispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  dynBroadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamicsWorld_ = std::make_unique<btDiscreteDynamicsWorld>(dynDispatcher_.get(), dynBroadphase_.get(), solver_.get(),
                                                             config_.get());
  dynamicsWorld_->setGravity(ToBt(Physics::gravity()));
  dynamicsWorld_->setForceUpdateAllAabbs(false);
}

World3D::~World3D() {
  for (DeferredQueries* q : deferred_) q->world_ = nullptr;
  // Out of the Bullet worlds before they go; the components outlive us only at runtime teardown,
  // where they get no more callbacks, so they are simply told they are out.
  for (auto& b : bodies_) {
    if (!b) continue;
    DetachBody(*b);
    b->rb->slot_ = 0;
  }
  for (auto& e : colliders_) {
    if (!e) continue;
    RemoveObjects(*e);
    e->collider->serial_ = 0;
    e->collider->slot_ = 0;
    e->collider->world_ = nullptr;
  }
  for (Watched& w : watched_)
    if (w.refs > 0 && w.transform) Unwatch(const_cast<Transform&>(*w.transform));
}

// ---- deferred readers -------------------------------------------------------------------------------

void World3D::Defer(DeferredQueries& q) {
  SyncTransforms();  // may run q as it waited so far
  if (q.world_ == this) return;
  if (q.world_) q.world_->Cancel(q);
  q.world_ = this;
  deferred_.push_back(&q);
}

void World3D::Cancel(DeferredQueries& q) {
  if (q.world_ != this) return;
  q.world_ = nullptr;
  deferred_.erase(std::find(deferred_.begin(), deferred_.end(), &q));
}

void World3D::RunDeferred(DeferredQueries& q) {
  if (q.world_ != this) return;
  Cancel(q);
  ++unsyncedQueries_;
  struct Done {
    int& n;
    ~Done() { --n; }
  } done{unsyncedQueries_};
  q.RunQueries();
}

void World3D::RunAllDeferred() {
  while (!deferred_.empty()) RunDeferred(*deferred_.front());
}

}  // namespace vh::detail

namespace vh {

DeferredQueries::~DeferredQueries() {
  if (world_) world_->Cancel(*this);
}

}  // namespace vh
