#include "platform/physics/physics_world.h"

#include <exception>

#include "platform/core/clock.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/physics/world_2d.h"
#include "platform/physics/world_3d.h"

namespace vh {
namespace {

// The last world looked up, so that queries (tens a frame) skip the subsystem search.
PhysicsWorld* g_cached = nullptr;
const Runtime* g_cachedRuntime = nullptr;

const char* CallbackName(detail::ContactKind kind) {
  switch (kind) {
    case detail::ContactKind::TriggerEnter: return "OnTriggerEnter";
    case detail::ContactKind::TriggerStay: return "OnTriggerStay";
    case detail::ContactKind::TriggerExit: return "OnTriggerExit";
    case detail::ContactKind::CollisionEnter: return "OnCollisionEnter";
    case detail::ContactKind::CollisionExit: return "OnCollisionExit";
  }
  return "a physics callback";
}

void Call(Component& c, detail::ContactKind kind, Collider& other) {
  switch (kind) {
    case detail::ContactKind::TriggerEnter: c.OnTriggerEnter(other); break;
    case detail::ContactKind::TriggerStay: c.OnTriggerStay(other); break;
    case detail::ContactKind::TriggerExit: c.OnTriggerExit(other); break;
    case detail::ContactKind::CollisionEnter: c.OnCollisionEnter(other); break;
    case detail::ContactKind::CollisionExit: c.OnCollisionExit(other); break;
  }
}

void Call(Component& c, detail::ContactKind kind, Collider2D& other) {
  if (kind == detail::ContactKind::TriggerEnter) c.OnTriggerEnter2D(other);
  else if (kind == detail::ContactKind::TriggerExit) c.OnTriggerExit2D(other);
}

const char* CallbackName2D(detail::ContactKind kind) {
  return kind == detail::ContactKind::TriggerEnter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
}

// One side of an event: every component of self's object hears about other.
template <class C, class NameFn>
void DeliverSide(detail::ContactKind kind, C& self, C& other, NameFn name) {
  const auto& components = self.gameObject().components();
  for (std::size_t i = 0; i < components.size(); ++i) {  // callbacks may add components
    Component& c = *components[i];
    Guarded(c, name(kind), [&] { Call(c, kind, other); });
  }
}

// An event reaches both objects when both colliders were still in the world as it came up; events
// of a collider that an earlier callback took out of the world are dropped.
template <class World, class Event, class NameFn>
void DeliverAll(std::vector<Event>& events, NameFn name) {
  // Delivery adds no events (only a step does), so the list is read in place.
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event ev = events[i];
    if (!World::IsCurrent(*ev.a, ev.serialA) || !World::IsCurrent(*ev.b, ev.serialB)) continue;
    DeliverSide(ev.kind, *ev.a, *ev.b, name);
    DeliverSide(ev.kind, *ev.b, *ev.a, name);
  }
  events.clear();
}

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime), world3D_(std::make_unique<detail::World3D>()), world2D_(std::make_unique<detail::World2D>()) {}

PhysicsWorld::~PhysicsWorld() {
  if (g_cached == this) {
    g_cached = nullptr;
    g_cachedRuntime = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Current() { return Of(Runtime::Current()); }

PhysicsWorld& PhysicsWorld::Of(Runtime& runtime) {
  if (g_cached && g_cachedRuntime == &runtime) return *g_cached;
  PhysicsWorld* w = runtime.GetSubsystem<PhysicsWorld>();
  if (!w) w = &runtime.AddSubsystem(std::make_unique<PhysicsWorld>(runtime));
  g_cached = w;
  g_cachedRuntime = &w->runtime_;
  return *w;
}

void PhysicsWorld::Defer(DeferredQueries& q) { world3D_->Defer(q); }
void PhysicsWorld::RunDeferred(DeferredQueries& q) { world3D_->RunDeferred(q); }
void PhysicsWorld::CancelDeferred(DeferredQueries& q) { world3D_->Cancel(q); }

void PhysicsWorld::OnFixedStep() {
  const auto dt = static_cast<float>(Clock::kFixedStep);
  world3D_->Step(dt);
  world2D_->Step(dt);
  ++steps_;
  Deliver3D();
  Deliver2D();
}

void PhysicsWorld::Deliver3D() { DeliverAll<detail::World3D>(world3D_->events(), CallbackName); }

void PhysicsWorld::Deliver2D() { DeliverAll<detail::World2D>(world2D_->events(), CallbackName2D); }

void PhysicsWorld::OnSceneUnloading() {
  // Colliders of the old scene leave the world through their OnDisable as their objects go; nothing
  // of a step may be delivered to them afterwards.
  world3D_->events().clear();
  world2D_->events().clear();
}

}  // namespace vh
