#include "platform/physics/world_3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/slots.h"
#include "platform/physics/bullet_pool.h"

namespace vh::detail {
namespace {

// What a Bullet object's user index says it is.
constexpr int kQueryObject = 1;
constexpr int kMirror = 2;
constexpr int kBody = 3;

constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;

constexpr float kFriction = 0.6f;        // the engine's default material
constexpr float kAngularDamping = 0.05f;
constexpr float kContactOffset = 0.01f;  // m: solid bodies closer than this are in contact
constexpr float kMaxBoxMargin = 0.04f;   // Bullet's default; thinner boxes get a thinner one

// The broadphase culls with strict comparisons on float bounds; a little slack keeps a hit exactly
// at the query's reach in, and the exact tests decide.
float Slack(float reach) { return reach + 1e-4f + std::fabs(reach) * 1e-5f; }

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::vec3 FromBt(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
glm::quat FromBt(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

std::uint64_t HandleKey(Handle h) { return (static_cast<std::uint64_t>(h.index) << 32) | h.generation; }

// Bitwise, so that a NaN written by code does not look like a change on every query.
template <class V>
bool SameBits(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}

bool LayerIn(std::uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

}  // namespace

// One transform on the path from some collider to its root, with the local values last seen.
//
// A sync never looks a transform up to see whether it still exists: a collider's own transform does
// (the collider leaves the world before its object goes), and an ancestor does while a live child
// still has it as its parent, since children go with their parents. Scanning deepest first proves
// every entry alive from below, or finds it cut off; its dependents then walk their paths again.
struct World3D::Watched {
  Handle handle;
  const Transform* transform = nullptr;  // read only while proven alive
  const Transform* parent = nullptr;     // as last seen
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::uint32_t parentIndex = kNoEntry;  // the watched entry of `parent`
  std::uint32_t depth = 0;               // ancestors when it was acquired
  std::uint32_t refs = 0;                // paths through it
  std::uint32_t owners = 0;              // colliders on this very transform
  std::uint64_t changedAt = 0;           // sync epoch of the last change seen
  std::uint64_t aliveAt = 0;             // sync epoch in which a live child vouched for it
  bool cutOff = false;                   // no longer provably alive: never read again
};

struct World3D::ColliderEntry {
  Collider* collider = nullptr;
  std::uint32_t serial = 0;
  bool trigger = false;
  bool inert = false;  // a hull without volume: registered, but nothing to hit
  Collider::Shape built{};
  std::vector<glm::vec3> builtPoints;
  glm::vec3 builtScale{1.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t movedIn = 0;  // the trigger detection before which it was last placed
  ShapeGeometry geom;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> queryObject;  // in the query world
  std::unique_ptr<btCollisionObject> mirror;       // in the dynamics world: solid, no Rigidbody
  BodyEntry* body = nullptr;                       // the Rigidbody on the same object
  std::vector<std::uint32_t> chain;                // watched transforms, own first
};

struct World3D::BodyEntry {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // for a body without solid colliders; collides with nothing
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderEntry*> children;        // compound child i
  bool inWorld = false;
  // The fields as applied to Bullet.
  bool kinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;
  float mass = 1.0f;
  glm::vec3 velocity{0.0f};
  // The transform as last synced or written, to tell a move by code from our own write-back.
  const Transform* parent = nullptr;
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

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

struct World3D::RayPolicy final : btDbvt::ICollide {
  using btDbvt::ICollide::Process;
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f};
  float best = 0.0f;
  std::uint32_t mask = 0;
  bool triggers = true;
  const ColliderEntry* hit = nullptr;
  glm::vec3 normal{0.0f};

  void Process(const btDbvtNode* leaf) override {
    auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    auto* e = static_cast<const ColliderEntry*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    if ((e->trigger && !triggers) || !LayerIn(mask, e->collider->gameObject().layer)) return;
    float t = 0.0f;
    glm::vec3 n(0.0f);
    if (!RaycastGeometry(e->geom, origin, direction, best, t, n)) return;
    // Equal distances go to the older collider, so that results do not depend on the tree's shape.
    if (hit && t == best && OrderOf(*e->collider) > OrderOf(*hit->collider)) return;
    best = t;
    hit = e;
    normal = n;
  }
};

struct World3D::SpherePolicy final : btDbvt::ICollide {
  using btDbvt::ICollide::Process;
  World3D* world = nullptr;
  glm::vec3 center{0.0f};
  float radius = 0.0f;
  std::uint32_t mask = 0;
  bool triggers = true;

  void Process(const btDbvtNode* leaf) override {
    auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    auto* e = static_cast<const ColliderEntry*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    if ((e->trigger && !triggers) || !LayerIn(mask, e->collider->gameObject().layer)) return;
    if (DistanceToGeometry(e->geom, center) <= radius) world->overlap_.push_back(e->collider);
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
  }
}

// ---- watched transforms -----------------------------------------------------------------------------

std::uint32_t World3D::Acquire(const Transform& t) {
  std::uint64_t key = HandleKey(t.handle());
  if (auto it = watchedByHandle_.find(key); it != watchedByHandle_.end()) {
    Watched& w = watched_[it->second];
    ++w.refs;
    if (w.cutOff) {
      // Reached again from a live collider, so it exists: watch it afresh.
      w.cutOff = false;
      w.parent = t.parent();
      w.position = t.localPosition;
      w.rotation = t.localRotation;
      w.scale = t.localScale;
    }
    return it->second;
  }
  std::uint32_t index = TakeSlot(watched_, freeWatched_);
  Watched& w = watched_[index];
  w = Watched{};
  w.handle = t.handle();
  w.transform = &t;
  w.parent = t.parent();
  w.position = t.localPosition;
  w.rotation = t.localRotation;
  w.scale = t.localScale;
  w.refs = 1;
  watchedByHandle_.emplace(key, index);
  return index;
}

void World3D::Release(std::uint32_t index) {
  Watched& w = watched_[index];
  if (--w.refs > 0) return;
  watchedByHandle_.erase(HandleKey(w.handle));
  w = Watched{};
  // Room for every slot at once: a collider leaving mid-game allocates nothing.
  if (freeWatched_.capacity() < watched_.size()) freeWatched_.reserve(watched_.capacity());
  freeWatched_.push_back(index);
  orderDirty_ = true;
}

void World3D::BuildChain(ColliderEntry& e) {
  for (const Transform* t = &e.collider->transform(); t; t = t->parent()) e.chain.push_back(Acquire(*t));
  const std::size_t n = e.chain.size();
  for (std::size_t i = 0; i < n; ++i) {
    Watched& w = watched_[e.chain[i]];
    w.parentIndex = i + 1 < n ? e.chain[i + 1] : kNoEntry;
    w.depth = static_cast<std::uint32_t>(n - 1 - i);
  }
  ++watched_[e.chain.front()].owners;
  orderDirty_ = true;
}

void World3D::ReleaseChain(ColliderEntry& e) {
  if (e.chain.empty()) return;
  --watched_[e.chain.front()].owners;
  for (std::uint32_t i : e.chain) Release(i);
  e.chain.clear();
}

// ---- colliders --------------------------------------------------------------------------------------

void World3D::Add(Collider& c) {
  if (c.serial_ != 0) return;
  BeforeChange();
  std::uint32_t index = TakeSlot(colliders_, freeColliders_);
  colliders_[index] = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *colliders_[index];
  e.collider = &c;
  if (++serials_ == 0) ++serials_;  // 0 means "not in the world"
  e.serial = serials_;
  c.serial_ = e.serial;
  c.slot_ = index + 1;
  ++colliderCount_;
  fresh_.emplace_back(c.handle(), e.serial);
  BuildChain(e);
  e.body = FindBody(c.gameObject());
  if (e.body) DetachBody(*e.body);
  Build(e);
  if (e.body) RebuildBody(*e.body);
}

void World3D::Remove(Collider& c) {
  if (c.serial_ == 0) return;
  BeforeChange();
  std::uint32_t index = c.slot_ - 1;
  ColliderEntry& e = *colliders_[index];
  // Leaving the world is silent: no exit for the pairs it was in, and a new enter when it comes back.
  ForgetPairs(triggerPairs_, e.serial);
  ForgetPairs(collisionPairs_, e.serial);
  BodyEntry* body = e.body;
  if (body) DetachBody(*body);
  RemoveObjects(e);
  ReleaseChain(e);
  c.serial_ = 0;
  c.slot_ = 0;
  colliders_[index].reset();
  if (freeColliders_.capacity() < colliders_.size()) freeColliders_.reserve(colliders_.capacity());
  freeColliders_.push_back(index);
  --colliderCount_;
  if (body) RebuildBody(*body);
}

void World3D::Build(ColliderEntry& e) {
  Collider& c = *e.collider;
  const Transform& t = c.transform();
  const glm::vec3 scale = t.lossyScale();
  const glm::vec3 s = glm::abs(scale);
  e.built = c.shape();
  e.builtPoints.clear();
  if (e.built.points) e.builtPoints = *e.built.points;
  e.built.points = nullptr;
  e.trigger = c.isTrigger;
  e.builtScale = scale;
  e.inert = false;
  e.shape.reset();

  ShapeGeometry& g = e.geom;
  g = ShapeGeometry{};
  g.kind = e.built.kind;
  switch (g.kind) {
    case ShapeKind::Box: {
      g.localCenter = e.built.center * scale;
      g.halfExtents = glm::abs(e.built.size * scale) * 0.5f;
      auto box = std::make_unique<btBoxShape>(ToBt(g.halfExtents));
      box->setMargin(std::min(kMaxBoxMargin, std::min(g.halfExtents.x, std::min(g.halfExtents.y, g.halfExtents.z))));
      e.shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere:
      g.localCenter = e.built.center * scale;
      g.radius = std::fabs(e.built.radius) * std::max(s.x, std::max(s.y, s.z));
      e.shape = std::make_unique<btSphereShape>(g.radius);
      break;
    case ShapeKind::Capsule: {
      g.localCenter = e.built.center * scale;
      g.axis = std::clamp(e.built.direction, 0, 2);
      const int a1 = (g.axis + 1) % 3, a2 = (g.axis + 2) % 3;
      g.radius = std::fabs(e.built.radius) * std::max(s[a1], s[a2]);
      const float height = std::max(std::fabs(e.built.height) * s[g.axis], 2.0f * g.radius);
      g.halfSegment = 0.5f * height - g.radius;
      const float cylinder = 2.0f * g.halfSegment;
      if (g.axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(g.radius, cylinder);
      else if (g.axis == 1) e.shape = std::make_unique<btCapsuleShape>(g.radius, cylinder);
      else e.shape = std::make_unique<btCapsuleShapeZ>(g.radius, cylinder);
      break;
    }
    case ShapeKind::ConvexHull: {
      std::vector<glm::vec3> scaled(e.builtPoints);
      for (auto& p : scaled) p *= scale;
      if (!BuildHull(scaled, g.hull)) {
        e.inert = true;
        if (!scaled.empty())  // no points yet: code fills them in right after adding the collider
          Debug::LogWarningf("ConvexHullCollider on '{}': its {} points span no volume, so it collides with nothing",
                             c.name(), e.builtPoints.size());
        break;
      }
      auto hull = std::make_unique<btConvexHullShape>(&g.hull.vertices[0].x, static_cast<int>(g.hull.vertices.size()),
                                                      static_cast<int>(sizeof(glm::vec3)));
      // Bullet would grow the hull by its default 4 cm margin; authored volumes mean their points.
      hull->setMargin(0.0f);
      e.shape = std::move(hull);
      break;
    }
  }

  PoseGeometry(g, t.position(), t.rotation());
  e.rotation = t.rotation();
  e.movedIn = detection_;
  if (e.inert) return;
  e.queryObject = std::make_unique<btCollisionObject>();
  e.queryObject->setCollisionShape(e.shape.get());
  e.queryObject->setWorldTransform(btTransform(ToBt(e.rotation), ToBt(g.center)));
  e.queryObject->setUserPointer(&e);
  e.queryObject->setUserIndex(kQueryObject);
  e.queryObject->setCollisionFlags(e.queryObject->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  queryWorld_->addCollisionObject(e.queryObject.get());
  queryWorld_->updateSingleAabb(e.queryObject.get());  // with Bullet's contact threshold, as moves get
  e.queryObject->forceActivationState(ISLAND_SLEEPING);
  if (!e.body) AddMirror(e);
}

void World3D::AddMirror(ColliderEntry& e) {
  if (e.mirror || e.trigger || e.inert || !e.shape || e.body) return;
  e.mirror = std::make_unique<btCollisionObject>();
  e.mirror->setCollisionShape(e.shape.get());
  e.mirror->setWorldTransform(btTransform(ToBt(e.rotation), ToBt(e.geom.center)));
  e.mirror->setUserPointer(&e);
  e.mirror->setUserIndex(kMirror);
  e.mirror->setFriction(kFriction);
  dynamicsWorld_->addCollisionObject(e.mirror.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  e.mirror->forceActivationState(ISLAND_SLEEPING);
}

void World3D::RemoveObjects(ColliderEntry& e) {
  if (e.queryObject) {
    queryWorld_->removeCollisionObject(e.queryObject.get());
    e.queryObject.reset();
  }
  if (e.mirror) {
    dynamicsWorld_->removeCollisionObject(e.mirror.get());
    e.mirror.reset();
  }
  e.shape.reset();
}

void World3D::Rebuild(ColliderEntry& e) {
  // A body's compound points at the old shape: take the body out before the shape goes.
  BodyEntry* body = e.body;
  if (body) DetachBody(*body);
  RemoveObjects(e);
  Build(e);
  if (body) RebuildBody(*body);
}

bool World3D::SameShape(const ColliderEntry& e) const {
  const Collider::Shape s = e.collider->shape();
  const Collider::Shape& b = e.built;
  if (e.collider->isTrigger != e.trigger || s.kind != b.kind) return false;
  if (s.center != b.center || s.size != b.size || s.radius != b.radius || s.height != b.height ||
      s.direction != b.direction)
    return false;
  return !s.points || *s.points == e.builtPoints;
}

void World3D::Place(ColliderEntry& e, const glm::vec3& position, const glm::quat& rotation) {
  e.rotation = rotation;
  e.movedIn = detection_;
  PoseGeometry(e.geom, position, rotation);
  const btTransform pose(ToBt(rotation), ToBt(e.geom.center));
  if (e.queryObject) {
    e.queryObject->setWorldTransform(pose);
    queryWorld_->updateSingleAabb(e.queryObject.get());
  }
  if (e.mirror) {
    e.mirror->setWorldTransform(pose);
    dynamicsWorld_->updateSingleAabb(e.mirror.get());
  }
}

void World3D::Resync(ColliderEntry& e) {
  // A re-parented or vanished transform on the path: walk it again.
  bool rebuildChain = false;
  for (std::size_t i = 0; i < e.chain.size() && !rebuildChain; ++i) {
    const Watched& w = watched_[e.chain[i]];
    const Transform* expectedParent = i + 1 < e.chain.size() ? watched_[e.chain[i + 1]].transform : nullptr;
    rebuildChain = w.cutOff || w.parent != expectedParent;
  }
  if (rebuildChain) {
    ReleaseChain(e);
    BuildChain(e);
  }
  const Transform& t = e.collider->transform();
  if (t.lossyScale() != e.builtScale) {
    Rebuild(e);
    return;
  }
  Place(e, t.position(), t.rotation());
}

void World3D::SyncTransforms() {
  if (colliderCount_ == 0) return;
  for (const auto& [handle, serial] : fresh_) {
    auto* c = static_cast<Collider*>(Object::Resolve(handle));
    if (c && IsCurrent(*c, serial) && !SameShape(*colliders_[c->slot_ - 1])) {
      BeforeChange();
      Rebuild(*colliders_[c->slot_ - 1]);
    }
  }
  if (orderDirty_) {
    // Deepest first, so that every child vouches for its parent before the parent is read.
    order_.clear();
    for (std::uint32_t i = 0; i < watched_.size(); ++i)
      if (watched_[i].refs > 0) order_.push_back(i);
    std::sort(order_.begin(), order_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return watched_[a].depth > watched_[b].depth; });
    orderDirty_ = false;
  }
  ++epoch_;
  bool any = false;
  for (std::uint32_t i : order_) {
    Watched& w = watched_[i];
    if (w.cutOff) continue;
    if (w.owners == 0 && w.aliveAt != epoch_) {
      w.cutOff = true;
      w.changedAt = epoch_;
      any = true;
      continue;
    }
    const Transform& t = *w.transform;
    const bool sameParent = t.parent() == w.parent;
    if (!sameParent || !SameBits(t.localPosition, w.position) || !SameBits(t.localRotation, w.rotation) ||
        !SameBits(t.localScale, w.scale)) {
      w.parent = t.parent();
      w.position = t.localPosition;
      w.rotation = t.localRotation;
      w.scale = t.localScale;
      w.changedAt = epoch_;
      any = true;
    }
    if (sameParent && w.parentIndex != kNoEntry) watched_[w.parentIndex].aliveAt = epoch_;
  }
  if (!any) return;
  BeforeChange();
  for (auto& e : colliders_) {
    if (!e) continue;
    for (std::uint32_t i : e->chain)
      if (watched_[i].changedAt == epoch_) {
        Resync(*e);
        break;
      }
  }
}

void World3D::SyncAll() {
  fresh_.clear();
  for (auto& e : colliders_)
    if (e && !SameShape(*e)) {
      BeforeChange();
      Rebuild(*e);
    }
  SyncTransforms();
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

// ---- bodies -----------------------------------------------------------------------------------------

World3D::BodyEntry* World3D::FindBody(const GameObject& go) const {
  for (const auto& comp : go.components())
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_ != 0) return bodies_[rb->slot_ - 1].get();
  return nullptr;
}

void World3D::Add(Rigidbody& rb) {
  if (rb.slot_ != 0) return;
  if (FindBody(rb.gameObject())) {
    Debug::LogWarningf("'{}' has more than one Rigidbody; the later ones are ignored", rb.name());
    return;
  }
  std::uint32_t index = TakeSlot(bodies_, freeBodies_);
  bodies_[index] = std::make_unique<BodyEntry>();
  BodyEntry& b = *bodies_[index];
  b.rb = &rb;
  b.placeholder = std::make_unique<btSphereShape>(0.01f);
  rb.slot_ = index + 1;
  ++bodyCount_;
  RebuildBody(b);
  if (!b.kinematic) {
    b.body->setLinearVelocity(ToBt(rb.velocity));
    b.velocity = rb.velocity;
  }
}

void World3D::Remove(Rigidbody& rb) {
  if (rb.slot_ == 0) return;
  std::uint32_t index = rb.slot_ - 1;
  BodyEntry& b = *bodies_[index];
  DetachBody(b);
  for (const auto& comp : rb.gameObject().components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c || c->serial_ == 0) continue;
    ColliderEntry& e = *colliders_[c->slot_ - 1];
    if (e.body != &b) continue;
    e.body = nullptr;
    AddMirror(e);  // a static collider from now on
  }
  rb.slot_ = 0;
  rb.movePosition_.reset();
  rb.moveRotation_.reset();
  bodies_[index].reset();
  if (freeBodies_.capacity() < bodies_.size()) freeBodies_.reserve(bodies_.capacity());
  freeBodies_.push_back(index);
  --bodyCount_;
}

void World3D::DetachBody(BodyEntry& b) {
  if (!b.inWorld) return;
  dynamicsWorld_->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void World3D::RememberTransform(BodyEntry& b) {
  const Transform& t = b.rb->transform();
  b.parent = t.parent();
  b.localPosition = t.localPosition;
  b.localRotation = t.localRotation;
}

void World3D::RebuildBody(BodyEntry& b) {
  DetachBody(b);
  Rigidbody& rb = *b.rb;
  b.children.clear();
  b.compound = std::make_unique<btCompoundShape>(false);
  for (const auto& comp : rb.gameObject().components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c || c->serial_ == 0) continue;
    ColliderEntry& e = *colliders_[c->slot_ - 1];
    e.body = &b;
    if (e.mirror) {
      dynamicsWorld_->removeCollisionObject(e.mirror.get());
      e.mirror.reset();
    }
    if (e.trigger || e.inert || !e.shape) continue;
    const glm::vec3 offset = e.geom.kind == ShapeKind::ConvexHull ? glm::vec3(0.0f) : e.geom.localCenter;
    b.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)), e.shape.get());
    b.children.push_back(&e);
  }

  b.kinematic = rb.isKinematic;
  b.mass = rb.mass;
  b.useGravity = rb.useGravity;
  b.freezeRotation = rb.freezeRotation;
  const float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-6f);
  btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(b.placeholder.get()) : b.compound.get();
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) {
    if (b.children.empty()) inertia = btVector3(mass, mass, mass) * 0.1f;
    else b.compound->calculateLocalInertia(mass, inertia);
  }
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    const Transform& t = rb.transform();
    const btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBody);
    RememberTransform(b);
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, inertia);
  }
  int flags = b.body->getCollisionFlags();
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  else flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags);
  b.body->updateInertiaTensor();
  b.body->setFriction(kFriction);
  b.body->setDamping(0.0f, kAngularDamping);
  b.body->setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
  if (b.freezeRotation || b.kinematic) b.body->setAngularVelocity(btVector3(0, 0, 0));
  if (b.kinematic) b.body->setLinearVelocity(btVector3(0, 0, 0));
  // Asleep bodies would miss code that moves what they rest on; a level has a handful of bodies.
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->setGravity(b.useGravity && !b.kinematic ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));

  int group = b.kinematic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
  int mask = b.kinematic ? (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) : btBroadphaseProxy::AllFilter;
  if (b.children.empty()) mask = 0;
  dynamicsWorld_->addRigidBody(b.body.get(), group, mask);
  b.inWorld = true;
}

void World3D::SyncBody(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  if (rb.isKinematic != b.kinematic || rb.mass != b.mass) {
    const bool becameDynamic = b.kinematic && !rb.isKinematic;
    RebuildBody(b);
    if (becameDynamic) {
      b.body->setLinearVelocity(ToBt(rb.velocity));
      b.velocity = rb.velocity;
    }
  }
  if (rb.useGravity != b.useGravity) {
    b.useGravity = rb.useGravity;
    b.body->setGravity(b.useGravity && !b.kinematic ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
  }
  if (rb.freezeRotation != b.freezeRotation) {
    b.freezeRotation = rb.freezeRotation;
    b.body->setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    if (b.freezeRotation) b.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  const Transform& t = rb.transform();
  if (t.parent() != b.parent || t.localPosition != b.localPosition || t.localRotation != b.localRotation) {
    // Moved by code: a teleport, for kinematic bodies too (MovePosition is the sweeping move).
    const btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    RememberTransform(b);
  }
  if (rb.movePosition_ || rb.moveRotation_) {
    btTransform pose = b.body->getWorldTransform();
    if (rb.movePosition_) pose.setOrigin(ToBt(*rb.movePosition_));
    if (rb.moveRotation_) pose.setRotation(ToBt(glm::normalize(*rb.moveRotation_)));
    b.body->setWorldTransform(pose);
    // Bullet gives a kinematic body the velocity from its last pose to this one, which pushes.
    if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
  }
  if (!b.kinematic && rb.velocity != b.velocity) {
    b.body->setLinearVelocity(ToBt(rb.velocity));
    b.velocity = rb.velocity;
  }
}

void World3D::WriteBack(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  const bool moved = rb.movePosition_ || rb.moveRotation_;
  if (!b.kinematic || moved) {
    const btTransform& pose = b.body->getWorldTransform();
    Transform& t = rb.transform();
    t.SetPosition(FromBt(pose.getOrigin()));
    t.SetRotation(FromBt(pose.getRotation()));
    RememberTransform(b);
  }
  if (!b.kinematic) rb.velocity = b.velocity = FromBt(b.body->getLinearVelocity());
  rb.movePosition_.reset();
  rb.moveRotation_.reset();
}

// ---- stepping ---------------------------------------------------------------------------------------

void World3D::Step(float dt) {
  // Waiting readers run only if the step moves something they query: SyncAll and SyncTransforms tell
  // (the bodies' own poses reach the query world through the transforms they write back).
  SyncAll();
  if (bodyCount_ > 0) {
    for (auto& b : bodies_)
      if (b) SyncBody(*b);
    dynamicsWorld_->stepSimulation(dt, 0, dt);
    for (auto& b : bodies_)
      if (b) WriteBack(*b);
    SyncTransforms();
  }
  currentTriggerPairs_.clear();
  if (colliderCount_ > 0) {
    queryWorld_->performDiscreteCollisionDetection();
    CollectTriggerPairs();
    ++detection_;
  }
  CollectCollisionPairs();
  const ContactKind stay = ContactKind::TriggerStay;
  DiffPairs(triggerPairs_, currentTriggerPairs_, ContactKind::TriggerEnter, &stay, ContactKind::TriggerExit, events_);
  DiffPairs(collisionPairs_, currentCollisionPairs_, ContactKind::CollisionEnter, nullptr, ContactKind::CollisionExit,
            events_);
}

void World3D::CollectTriggerPairs() {
  btDispatcher* d = queryWorld_->getDispatcher();
  const int n = d->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    bool touching = false;
    for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= 0.0f;
    if (!touching) continue;
    auto* a = static_cast<ColliderEntry*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<ColliderEntry*>(m->getBody1()->getUserPointer());
    currentTriggerPairs_.push_back(MakePair(a->collider, a->serial, b->collider, b->serial));
  }
}

World3D::ColliderEntry* World3D::EntryOf(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() == kMirror) return static_cast<ColliderEntry*>(o->getUserPointer());
  if (o->getUserIndex() != kBody) return nullptr;
  auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
  if (b->children.empty()) return nullptr;
  if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->children.size())
    return b->children[static_cast<std::size_t>(childIndex)];
  return b->children.front();
}

void World3D::CollectCollisionPairs() {
  currentCollisionPairs_.clear();
  if (bodyCount_ == 0) return;
  const int n = dynDispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dynDispatcher_->getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() >= kContactOffset) continue;
      ColliderEntry* a = EntryOf(m->getBody0(), p.m_index0);
      ColliderEntry* b = EntryOf(m->getBody1(), p.m_index1);
      if (a && b && a != b) currentCollisionPairs_.push_back(MakePair(a->collider, a->serial, b->collider, b->serial));
    }
  }
}

// ---- queries ----------------------------------------------------------------------------------------

std::uint64_t World3D::OrderOf(const Collider& c) { return c.creationOrder_; }

bool World3D::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t mask,
                      bool hitTriggers, RaycastHit& hit) {
  hit = RaycastHit{};
  const float len = glm::length(direction);
  if (!(maxDistance >= 0.0f) || !(len > 0.0f) || !std::isfinite(len)) return false;
  SyncUnlessDeferred();
  RayPolicy policy;
  policy.origin = origin;
  policy.direction = direction / len;
  policy.best = maxDistance;
  policy.mask = mask;
  policy.triggers = hitTriggers;
  const btVector3 from = ToBt(origin);
  btVector3 inverse;
  for (int i = 0; i < 3; ++i)
    inverse[i] = policy.direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / policy.direction[i];
  unsigned int signs[3] = {inverse[0] < 0.0f, inverse[1] < 0.0f, inverse[2] < 0.0f};
  const btVector3 zero(0, 0, 0);
  for (btDbvt& set : queryBroadphase_->m_sets)
    if (set.m_root)
      set.rayTestInternal(set.m_root, from, from, inverse, signs, Slack(maxDistance), zero, zero, nodeStack_, policy);
  if (!policy.hit) return false;
  hit.collider = policy.hit->collider;
  hit.distance = policy.best;
  hit.point = origin + policy.direction * policy.best;
  hit.normal = policy.normal;
  return true;
}

const std::vector<Collider*>& World3D::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t mask,
                                                     bool hitTriggers) {
  overlap_.clear();
  if (!(radius >= 0.0f)) return overlap_;
  SyncUnlessDeferred();
  SpherePolicy policy;
  policy.world = this;
  policy.center = center;
  policy.radius = radius;
  policy.mask = mask;
  policy.triggers = hitTriggers;
  const btDbvtVolume volume = btDbvtVolume::FromCR(ToBt(center), Slack(radius));
  for (btDbvt& set : queryBroadphase_->m_sets)
    if (set.m_root) set.collideTVNoStackAlloc(set.m_root, volume, nodeStack_, policy);
  std::sort(overlap_.begin(), overlap_.end(),
            [](const Collider* a, const Collider* b) { return OrderOf(*a) < OrderOf(*b); });
  return overlap_;
}

}  // namespace vh::detail

namespace vh {

DeferredQueries::~DeferredQueries() {
  if (world_) world_->Cancel(*this);
}

}  // namespace vh
