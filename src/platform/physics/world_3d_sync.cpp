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

}  // namespace vh::detail
