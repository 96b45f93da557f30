// World3D: the watched transforms, and the sync that re-poses the colliders below a change.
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

// ---- watched transforms -----------------------------------------------------------------------------

std::uint32_t World3D::Acquire(const Transform& t) {
  if (Watches(t)) {
    const std::uint32_t key = KeyOf(t);
    ++watched_[key].refs;
    return key;
  }
  const std::uint32_t index = TakeSlot(watched_, freeWatched_);
  Watched& w = watched_[index];
  w.transform = &t;
  w.parent = t.parent();
  w.position = t.localPosition();
  w.rotation = t.localRotation();
  w.scale = t.localScale();
  w.refs = 1;
  w.owners.clear();
  Watch(const_cast<Transform&>(t), index);
  // Room for every watched transform to be queued and walked at once: a sync allocates nothing.
  if (changed().capacity() < watched_.size()) changed().reserve(watched_.capacity());
  if (walk_.capacity() < watched_.size()) walk_.reserve(watched_.capacity());
  return index;
}

void World3D::Release(std::uint32_t index) {
  Watched& w = watched_[index];
  if (--w.refs > 0) return;
  if (w.transform) Unwatch(const_cast<Transform&>(*w.transform));
  w.transform = nullptr;
  w.parent = nullptr;
  w.owners.clear();
  // Room for every slot at once: a collider leaving mid-game allocates nothing.
  if (freeWatched_.capacity() < watched_.size()) freeWatched_.reserve(watched_.capacity());
  freeWatched_.push_back(index);
}

void World3D::TransformGone(std::uint32_t key) {
  // Colliders leave the world before their objects go, so this is a path's ancestor destroyed ahead
  // of the collider below it: the next sync walks the affected paths again.
  watched_[key].transform = nullptr;
  gone_ = true;
}

void World3D::BuildChain(ColliderEntry& e) {
  for (const Transform* t = &e.collider->transform(); t; t = t->parent()) e.chain.push_back(Acquire(*t));
  watched_[e.chain.front()].owners.push_back(&e);
}

void World3D::ReleaseChain(ColliderEntry& e) {
  if (e.chain.empty()) return;
  std::erase(watched_[e.chain.front()].owners, &e);
  for (std::uint32_t i : e.chain) Release(i);
  e.chain.clear();
}

void World3D::Resync(ColliderEntry& e) {
  // A re-parented or vanished transform on the path: walk it again.
  bool rebuildChain = false;
  for (std::size_t i = 0; i < e.chain.size() && !rebuildChain; ++i) {
    const Watched& w = watched_[e.chain[i]];
    const Transform* expectedParent = i + 1 < e.chain.size() ? watched_[e.chain[i + 1]].transform : nullptr;
    rebuildChain = !w.transform || w.transform->parent() != expectedParent ||
                   (i + 1 < e.chain.size() && !expectedParent);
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

// ---- the sync ---------------------------------------------------------------------------------------

void World3D::Reshaped(Collider& c) {
  ColliderEntry& e = *colliders_[c.slot_ - 1];
  if (e.reshapeQueued) return;
  e.reshapeQueued = true;
  reshaped_.emplace_back(c.slot_, e.serial);
}

void World3D::SyncShapes() {
  // Indexed: a waiting reader run by BeforeChange may write another shape.
  for (std::size_t i = 0; i < reshaped_.size(); ++i) {
    const auto [slot, serial] = reshaped_[i];
    ColliderEntry* e = slot - 1 < colliders_.size() ? colliders_[slot - 1].get() : nullptr;
    if (!e || e->serial != serial) continue;  // left the world since
    e->reshapeQueued = false;
    if (SameShape(*e)) continue;
    BeforeChange();
    Rebuild(*e);
  }
  reshaped_.clear();
}

void World3D::SyncGone() {
  gone_ = false;
  for (auto& e : colliders_) {
    if (!e) continue;
    for (std::uint32_t i : e->chain)
      if (!watched_[i].transform) {
        BeforeChange();
        Resync(*e);
        break;
      }
  }
}

void World3D::SyncTransforms() {
  if (!reshaped_.empty()) SyncShapes();
  if (gone_) SyncGone();
  std::vector<std::uint32_t>& queue = changed();
  if (queue.empty()) return;
  // Which queued transforms really changed (a write of the same bits is no move, and a NaN written
  // by code does not look like a change on every query).
  ++epoch_;
  walk_.clear();
  for (std::uint32_t key : queue) {
    Watched& w = watched_[key];
    if (w.refs == 0 || !w.transform) continue;  // released since it was queued
    const Transform& t = *w.transform;
    Requeue(const_cast<Transform&>(t));
    if (t.parent() == w.parent && SameBits(t.localPosition(), w.position) &&
        SameBits(t.localRotation(), w.rotation) && SameBits(t.localScale(), w.scale))
      continue;
    w.parent = t.parent();
    w.position = t.localPosition();
    w.rotation = t.localRotation();
    w.scale = t.localScale();
    if (w.walkedAt == epoch_) continue;  // queued twice
    w.walkedAt = epoch_;
    walk_.push_back(&t);
  }
  queue.clear();
  if (walk_.empty()) return;
  // Every collider below a changed transform; every watched transform's ancestors are watched too,
  // so the walk stops at the first child nobody watches. Each transform is walked once.
  moved_.clear();
  while (!walk_.empty()) {
    const Transform* t = walk_.back();
    walk_.pop_back();
    for (ColliderEntry* e : watched_[KeyOf(*t)].owners)
      if (e->movedAt != epoch_) {
        e->movedAt = epoch_;
        moved_.push_back(e);
      }
    for (const Transform* c : t->children()) {
      if (!Watches(*c)) continue;
      Watched& w = watched_[KeyOf(*c)];
      if (w.walkedAt == epoch_) continue;
      w.walkedAt = epoch_;
      walk_.push_back(c);
    }
  }
  if (moved_.empty()) return;
  BeforeChange();
  // A waiting reader's queries change nothing, so the list still holds live entries.
  for (ColliderEntry* e : moved_) Resync(*e);
}

}  // namespace vh::detail
