// World3D: a Rigidbody as a compound body of the dynamics world.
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

// ---- bodies -----------------------------------------------------------------------------------------

World3D::BodyEntry* World3D::FindBody(const GameObject& go) const {
  // Slots are index + 1 and 0 means not registered, so a second Rigidbody that Add turned away is
  // passed over here. Null means the object's colliders stand as static ones.
  for (const auto& comp : go.components())
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_ != 0) return bodies_[rb->slot_ - 1].get();
  return nullptr;
}

// RebuildBody does the real work: it takes over the colliders already in the world and drops their
// static copies. A duplicate keeps slot_ 0, which also makes a later Remove of it do nothing.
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
  // b.velocity holds the last value exchanged with Bullet; SyncBody compares rb.velocity against
  // it to notice a write by code.
  if (!b.kinematic) {
    b.body->setLinearVelocity(ToBt(rb.velocity));
    b.velocity = rb.velocity;
  }
}

// The object's colliders stay in the world and turn static. The body leaves the dynamics world
// first, because its compound points at shapes the entries own.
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
    // AddMirror returns early while a body is set, so this has to be cleared first.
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
  b.localPosition = t.localPosition();
  b.localRotation = t.localRotation();
}

// Makes the compound anew from whatever colliders are registered now, so it must run after each
// change to that set or to one of their shapes. The btRigidBody itself is kept after the first
// build, and with it the simulated pose and, for a dynamic body, its velocity. The body is out of
// the world throughout, since shape, mass and collision filter all change.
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
    // A static copy left in place would sit inside the body's own shape and push against it.
    if (e.mirror) {
      dynamicsWorld_->removeCollisionObject(e.mirror.get());
      e.mirror.reset();
    }
    // Triggers and inert hulls still get e.body, so they gain no static copy, but they add nothing
    // solid to the compound.
    if (e.trigger || e.inert || !e.shape) continue;
    // Box, sphere and capsule shapes are centred on their own origin and need the scaled centre as
    // offset: a box centred at (0, 1, 0) under scale 2 sits at (0, 2, 0). Hull points already are
    // relative to the transform.
    const glm::vec3 offset = e.geom.kind == ShapeKind::ConvexHull ? glm::vec3(0.0f) : e.geom.localCenter;
    b.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)), e.shape.get());
    // Pushed in step with addChildShape, so children[i] is the entry of the compound's child i.
    b.children.push_back(&e);
  }

  b.kinematic = rb.isKinematic;
  b.mass = rb.mass;
  b.useGravity = rb.useGravity;
  b.freezeRotation = rb.freezeRotation;
  // Bullet takes mass 0 as immovable, so a dynamic body with a mass of zero or less gets a tiny
  // one instead.
  const float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-6f);
  btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(b.placeholder.get()) : b.compound.get();
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) {
    // With no child shapes there is nothing to compute inertia from, so each axis gets a tenth of
    // the mass: mass 2 gives 0.2.
    if (b.children.empty()) inertia = btVector3(mass, mass, mass) * 0.1f;
    else b.compound->calculateLocalInertia(mass, inertia);
  }
  // Only the first build takes its pose from the Transform. There is no motion state; SyncBody and
  // WriteBack carry poses across by hand.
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
  // Without this flag addRigidBody would overwrite the body's gravity with the world's, and
  // useGravity = false would be lost.
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->setGravity(b.useGravity && !b.kinematic ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));

  // Kinematic bodies share the static group and mask it out, so they pair neither with static
  // copies nor with each other, only with dynamic bodies.
  int group = b.kinematic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
  int mask = b.kinematic ? (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) : btBroadphaseProxy::AllFilter;
  // The placeholder sphere must touch nothing; the body still falls and keeps its velocity.
  if (b.children.empty()) mask = 0;
  dynamicsWorld_->addRigidBody(b.body.get(), group, mask);
  b.inWorld = true;
}

// Carries what code wrote since the last step into Bullet, by comparing the component with the
// copies in b. Mass and kinematic come first because RebuildBody refreshes the gravity and
// rotation copies too, so the two checks after it then find nothing to do.
void World3D::SyncBody(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  if (rb.isKinematic != b.kinematic || rb.mass != b.mass) {
    // Read before RebuildBody overwrites b.kinematic. The velocity is then sent unconditionally:
    // b.velocity is not kept up while kinematic, so the comparison at the end could find it equal
    // and skip it.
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
  // Exact comparison works because RememberTransform stores what the Transform reads back after
  // WriteBack, so the simulation's own moves do not look like teleports.
  if (t.parent() != b.parent || t.localPosition() != b.localPosition || t.localRotation() != b.localRotation) {
    // Moved by code: a teleport, for kinematic bodies too (MovePosition is the sweeping move).
    const btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
    b.body->setWorldTransform(pose);
    // With both poses equal, Bullet derives no velocity from the jump, and a teleported kinematic
    // body does not fling what it lands on.
    b.body->setInterpolationWorldTransform(pose);
    RememberTransform(b);
  }
  // Runs after the teleport check, so a requested move wins over a Transform write. A part not
  // requested keeps the body's current value.
  if (rb.movePosition_ || rb.moveRotation_) {
    btTransform pose = b.body->getWorldTransform();
    if (rb.movePosition_) pose.setOrigin(ToBt(*rb.movePosition_));
    if (rb.moveRotation_) pose.setRotation(ToBt(glm::normalize(*rb.moveRotation_)));
    // For example, a kinematic body going from x = 0 to x = 0.1 in a 0.02 s step pushes at 5 units
    // per second.
    b.body->setWorldTransform(pose);
    // Bullet gives a kinematic body the velocity from its last pose to this one, which pushes.
    if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
  }
  if (!b.kinematic && rb.velocity != b.velocity) {
    b.body->setLinearVelocity(ToBt(rb.velocity));
    b.velocity = rb.velocity;
  }
}

// The way back after a step. A kinematic body nobody moved is left alone, so its Transform is not
// written for nothing.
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
  // Both copies take the same value, so the next SyncBody sees a difference only if code writes
  // rb.velocity.
  if (!b.kinematic) rb.velocity = b.velocity = FromBt(b.body->getLinearVelocity());
  // Move requests last one step.
  rb.movePosition_.reset();
  rb.moveRotation_.reset();
}

}  // namespace vh::detail
