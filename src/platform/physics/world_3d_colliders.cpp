// World3D: a collider's shape and objects in the two Bullet worlds.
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

// ---- colliders --------------------------------------------------------------------------------------

void World3D::Add(Collider& c) {
  // Waiting readers run first, against the world without this collider. A body on the object is
  // then taken out, the shape built, and the body rebuilt with the new child.
  if (c.serial_ != 0) return;
  BeforeChange();
  std::uint32_t index = TakeSlot(colliders_, freeColliders_);
  colliders_[index] = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *colliders_[index];
  e.collider = &c;
  // After 4294967295 the counter wraps to 0 and is bumped to 1, so a registered collider never
  // carries the "not in the world" value.
  if (++serials_ == 0) ++serials_;  // 0 means "not in the world"
  e.serial = serials_;
  c.serial_ = e.serial;
  c.slot_ = index + 1;
  c.world_ = this;
  ++colliderCount_;
  // Room for every collider to be re-posed or reshaped in one sync: a sync allocates nothing.
  if (moved_.capacity() < colliders_.size()) moved_.reserve(colliders_.capacity());
  if (reshaped_.capacity() < colliders_.size()) reshaped_.reserve(colliders_.capacity());
  BuildChain(e);
  // Set before Build, which would otherwise give the collider a static copy as well.
  e.body = FindBody(c.gameObject());
  if (e.body) DetachBody(*e.body);
  Build(e);
  if (e.body) RebuildBody(*e.body);
}

// The body has to be detached before RemoveObjects frees the shape its compound points at.
void World3D::Remove(Collider& c) {
  if (c.serial_ == 0) return;
  BeforeChange();
  std::uint32_t index = c.slot_ - 1;
  ColliderEntry& e = *colliders_[index];
  // Leaving the world is silent: no exit for the pairs it was in, and a new enter when it comes back.
  ForgetPairs(triggerPairs_, e.serial);
  ForgetPairs(collisionPairs_, e.serial);
  // Copied out because the entry is destroyed before the body is rebuilt.
  BodyEntry* body = e.body;
  if (body) DetachBody(*body);
  RemoveObjects(e);
  ReleaseChain(e);
  // Cleared before RebuildBody, whose scan of the components skips colliders with serial 0 and so
  // leaves this one out.
  c.serial_ = 0;
  c.slot_ = 0;
  c.world_ = nullptr;
  colliders_[index].reset();
  if (freeColliders_.capacity() < colliders_.size()) freeColliders_.reserve(colliders_.capacity());
  freeColliders_.push_back(index);
  --colliderCount_;
  if (body) RebuildBody(*body);
}

// Makes the shape, its geometry and the Bullet objects from the collider's present fields and
// world scale. Expects the old objects to be gone, so an existing entry goes through Rebuild. What
// it was built from is kept in the entry for SameShape to compare.
void World3D::Build(ColliderEntry& e) {
  Collider& c = *e.collider;
  const Transform& t = c.transform();
  const glm::vec3 scale = t.lossyScale();
  const glm::vec3 s = glm::abs(scale);
  e.built = c.shape();
  e.builtPoints.clear();
  // The points are copied and the pointer dropped, since the collider's own list can change after
  // this.
  if (e.built.points) e.builtPoints = *e.built.points;
  e.built.points = nullptr;
  e.trigger = c.isTrigger();
  e.builtScale = scale;
  e.inert = false;
  e.shape.reset();

  ShapeGeometry& g = e.geom;
  g = ShapeGeometry{};
  g.kind = e.built.kind;
  switch (g.kind) {
    case ShapeKind::Box: {
      // The centre keeps the sign of the scale while the extents do not: centre 1 and size 3 under
      // scale -2 give centre -2 and half extent 3.
      g.localCenter = e.built.center * scale;
      g.halfExtents = glm::abs(e.built.size * scale) * 0.5f;
      auto box = std::make_unique<btBoxShape>(ToBt(g.halfExtents));
      // btBoxShape takes the margin off its half extents, so the margin may not exceed the
      // thinnest one: with half extents (1, 0.01, 1) it is at most 0.01.
      box->setMargin(std::min(kMaxBoxMargin, std::min(g.halfExtents.x, std::min(g.halfExtents.y, g.halfExtents.z))));
      e.shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere:
      g.localCenter = e.built.center * scale;
      // A sphere cannot stretch, so the largest axis scale counts: radius 0.5 under scale (1, 2,
      // 3) gives 1.5.
      g.radius = std::fabs(e.built.radius) * std::max(s.x, std::max(s.y, s.z));
      e.shape = std::make_unique<btSphereShape>(g.radius);
      break;
    case ShapeKind::Capsule: {
      g.localCenter = e.built.center * scale;
      g.axis = std::clamp(e.built.direction, 0, 2);
      // The two axes across the capsule: for axis 1 they are 2 and 0.
      const int a1 = (g.axis + 1) % 3, a2 = (g.axis + 2) % 3;
      g.radius = std::fabs(e.built.radius) * std::max(s[a1], s[a2]);
      // The height includes both caps and is at least the diameter. At scale 1, radius 0.5 with
      // height 2 gives halfSegment 0.5 and a Bullet cylinder of length 1; height 0.5 is raised to
      // 1, which leaves a sphere.
      const float height = std::max(std::fabs(e.built.height) * s[g.axis], 2.0f * g.radius);
      g.halfSegment = 0.5f * height - g.radius;
      const float cylinder = 2.0f * g.halfSegment;
      if (g.axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(g.radius, cylinder);
      else if (g.axis == 1) e.shape = std::make_unique<btCapsuleShape>(g.radius, cylinder);
      else e.shape = std::make_unique<btCapsuleShapeZ>(g.radius, cylinder);
      break;
    }
    case ShapeKind::ConvexHull: {
      // The scale goes into the points themselves, so the hull needs no local centre.
      std::vector<glm::vec3> scaled(e.builtPoints);
      for (auto& p : scaled) p *= scale;
      if (!BuildHull(scaled, g.hull)) {
        // An inert collider keeps its entry and serial but has no shape or Bullet objects, until a
        // rebuild finds usable points.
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

  // Has to come before the objects are made, as they are placed at g.center.
  PoseGeometry(g, t.position(), t.rotation());
  e.rotation = t.rotation();
  // Marks the collider as moved for the coming detection, so needsCollision lets its pairs through
  // to the narrowphase.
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

// Gives a solid collider without a body its static copy in the dynamics world. The checks let
// callers call it unconditionally: nothing is added for triggers, inert hulls, members of a body
// or a copy already there.
void World3D::AddMirror(ColliderEntry& e) {
  if (e.mirror || e.trigger || e.inert || !e.shape || e.body) return;
  e.mirror = std::make_unique<btCollisionObject>();
  e.mirror->setCollisionShape(e.shape.get());
  e.mirror->setWorldTransform(btTransform(ToBt(e.rotation), ToBt(e.geom.center)));
  e.mirror->setUserPointer(&e);
  e.mirror->setUserIndex(kMirror);
  e.mirror->setFriction(kFriction);
  // Static copies ignore each other and kinematic bodies, which are in the same group.
  dynamicsWorld_->addCollisionObject(e.mirror.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  e.mirror->forceActivationState(ISLAND_SLEEPING);
}

// The Bullet objects hold plain pointers to the shape, so they go first. A compound using the
// shape is not handled here; the caller detaches that body beforehand.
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
  // e.body is still set here, so Build adds no static copy and the shape returns through the
  // compound.
  Build(e);
  if (body) RebuildBody(*body);
}

// Tells a real change from a setter that wrote the same value. Compares the fields exactly; the
// world scale is not part of it.
bool World3D::SameShape(const ColliderEntry& e) const {
  const Collider::Shape s = e.collider->shape();
  const Collider::Shape& b = e.built;
  if (e.collider->isTrigger() != e.trigger || s.kind != b.kind) return false;
  if (s.center != b.center || s.size != b.size || s.radius != b.radius || s.height != b.height ||
      s.direction != b.direction)
    return false;
  // built.points was nulled in Build, so the contents are compared with the copy. A shape without
  // a point list counts as unchanged here.
  return !s.points || *s.points == e.builtPoints;
}

// Moves the collider without touching its shape, so it fits only while shape and scale are as
// built. A solid collider on a body has no mirror; there only the query object moves, and the body
// gets its pose from SyncBody.
void World3D::Place(ColliderEntry& e, const glm::vec3& position, const glm::quat& rotation) {
  e.rotation = rotation;
  e.movedIn = detection_;
  PoseGeometry(e.geom, position, rotation);
  const btTransform pose(ToBt(rotation), ToBt(e.geom.center));
  if (e.queryObject) {
    e.queryObject->setWorldTransform(pose);
    // Both worlds skip the bounds of sleeping objects in their own updates, so a move not followed
    // by this would leave the broadphase looking in the old place.
    queryWorld_->updateSingleAabb(e.queryObject.get());
  }
  if (e.mirror) {
    e.mirror->setWorldTransform(pose);
    dynamicsWorld_->updateSingleAabb(e.mirror.get());
  }
}

}  // namespace vh::detail
