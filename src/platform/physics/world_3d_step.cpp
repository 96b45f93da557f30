// World3D: the fixed step, and the trigger and collision pairs it finds.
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

// ---- stepping ---------------------------------------------------------------------------------------

void World3D::Step(float dt) {
  // Waiting readers run only if the step moves something they query: SyncAll and SyncTransforms tell
  // (the bodies' own poses reach the query world through the transforms they write back).
  SyncAll();
  // The order matters: values written by code go into Bullet first, then the simulation runs, then
  // the resulting poses go back to the transforms.
  if (bodyCount_ > 0) {
    for (auto& b : bodies_)
      if (b) SyncBody(*b);
    // With zero substeps Bullet advances by exactly dt in one step, without its own time
    // accumulator or interpolation.
    dynamicsWorld_->stepSimulation(dt, 0, dt);
    for (auto& b : bodies_)
      if (b) WriteBack(*b);
    // WriteBack has just moved transforms; the colliders on and below them must be re-posed before
    // trigger detection looks at them.
    SyncTransforms();
  }
  // Cleared even when no collider is left, so that DiffPairs compares the last step's pairs with
  // an empty list.
  currentTriggerPairs_.clear();
  if (colliderCount_ > 0) {
    queryWorld_->performDiscreteCollisionDetection();
    CollectTriggerPairs();
    ++detection_;
  }
  CollectCollisionPairs();
  // Only triggers get a stay kind; the collision diff is passed nullptr in its place.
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
    // Bullet can keep a manifold whose points are still apart, so its existence proves no overlap.
    // One point at distance 0 or below is enough.
    for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= 0.0f;
    if (!touching) continue;
    auto* a = static_cast<ColliderEntry*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<ColliderEntry*>(m->getBody1()->getUserPointer());
    currentTriggerPairs_.push_back(MakePair(a->collider, a->serial, b->collider, b->serial));
  }
}

// Finds the collider behind an object of the dynamics world. A mirror stands for one collider; a
// body is a compound, where the contact's child index selects the entry in children. An index out
// of range, such as -1, falls back to the first child.
World3D::ColliderEntry* World3D::EntryOf(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() == kMirror) return static_cast<ColliderEntry*>(o->getUserPointer());
  if (o->getUserIndex() != kBody) return nullptr;
  auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
  // A body without solid colliders has no entry to report; the caller skips the contact on null.
  if (b->children.empty()) return nullptr;
  if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->children.size())
    return b->children[static_cast<std::size_t>(childIndex)];
  return b->children.front();
}

void World3D::CollectCollisionPairs() {
  currentCollisionPairs_.clear();
  // Without bodies Step does not run the simulation, so any manifolds would be left from an
  // earlier step. The list is already empty by now.
  if (bodyCount_ == 0) return;
  const int n = dynDispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dynDispatcher_->getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      // Solid bodies count as touching slightly before they meet: a gap of 0.005 passes, one of
      // 0.01 does not.
      if (p.getDistance() >= kContactOffset) continue;
      ColliderEntry* a = EntryOf(m->getBody0(), p.m_index0);
      ColliderEntry* b = EntryOf(m->getBody1(), p.m_index1);
      // Runs per contact point, since points of one manifold may belong to different children.
      // Four points between the same two colliders add the same pair four times.
      if (a && b && a != b) currentCollisionPairs_.push_back(MakePair(a->collider, a->serial, b->collider, b->serial));
    }
  }
}

}  // namespace vh::detail
