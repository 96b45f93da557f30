#pragma once
// The physics of one runtime: a subsystem that steps the 3D world (Bullet) and the 2D world (Box2D)
// in every fixed step of 0.02 s, after FixedUpdate, and then delivers what the step produced.
//
// Delivery, after both worlds have stepped: 3D trigger exits, enters and stays, then collision exits
// and enters, then the 2D trigger exits and enters; each group in the order the pairs' colliders
// entered the world. A pair that overlaps in a step gets an enter in that step and a stay in every
// later one. Every callback goes to all components of both objects (also disabled ones, as the
// engine does, so a callback can enable a behaviour), each one guarded. An event reaches both objects
// once it has started; later events of a collider that a callback took out of the world (disabled,
// deactivated) are dropped.
//
// Colliders join the world when they are enabled on an active object and leave it when disabled,
// deactivated or destroyed; leaving is silent (no exit), so coming back gives a new enter.
#include <cstdint>
#include <memory>

#include "platform/core/subsystem.h"

namespace vh {

class Runtime;
namespace detail {
class World3D;
class World2D;
}  // namespace detail

// A reader that takes the 3D world as it is now and makes its queries later, when its answer is wanted
// (a watcher's cone, built when it is drawn or read). Deferred, it waits in the world: the world runs
// it before it next changes (a moved transform seen by a sync, a collider added, removed or rebuilt,
// a body moved by a fixed step), so its queries always see the world as it was when deferred, and they do not sync.
class DeferredQueries {
 public:
  DeferredQueries(const DeferredQueries&) = delete;
  DeferredQueries& operator=(const DeferredQueries&) = delete;
  [[nodiscard]] bool deferred() const { return world_ != nullptr; }

 protected:
  DeferredQueries() = default;
  ~DeferredQueries();  // leaves the world it waits in
  // The queries, against the world as it was when deferred.
  virtual void RunQueries() = 0;

 private:
  friend class detail::World3D;
  detail::World3D* world_ = nullptr;  // the world it waits in
};

class PhysicsWorld final : public Subsystem {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the running runtime; created on first use.
  static PhysicsWorld& Current();
  static PhysicsWorld& Of(Runtime& runtime);

  bool queriesHitTriggers = true;    // 3D queries report trigger colliders (unless a query says)
  bool queriesHitTriggers2D = true;  // the same for Physics2D queries

  void OnFixedStep() override;
  void OnSceneUnloading() override;

  // Syncs transforms now and keeps `q` waiting until its answer is wanted (RunDeferred) or the world
  // is about to change. Deferring a waiting reader again takes the world as it is now.
  void Defer(DeferredQueries& q);
  // Runs a waiting reader's queries now (nothing when it is not waiting).
  void RunDeferred(DeferredQueries& q);
  // Drops a waiting reader without running it.
  void CancelDeferred(DeferredQueries& q);

  [[nodiscard]] detail::World3D& world3D() { return *world3D_; }
  [[nodiscard]] detail::World2D& world2D() { return *world2D_; }
  [[nodiscard]] std::uint64_t stepCount() const { return steps_; }

 private:
  void Deliver3D();
  void Deliver2D();

  Runtime& runtime_;
  std::unique_ptr<detail::World3D> world3D_;
  std::unique_ptr<detail::World2D> world2D_;
  std::uint64_t steps_ = 0;
};

}  // namespace vh
