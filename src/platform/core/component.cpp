/*
 * Forwards a component's calls to its game object and, through it, to the runtime and its
 * scheduler. Delayed calls first turn a name or packed method pointer into a HandlerInfo of the
 * component's type, and the scheduler is handed that entry with the component. Since gameObject_
 * and type_ start null and are used unchecked here, the component must be attached first.
 */
#include "platform/core/component.h"

#include "platform/core/reflection.h"
#include "platform/core/runtime.h"

namespace vh {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
Runtime& Component::runtime() const { return gameObject_->runtime(); }

void Component::SetEnabled(bool on) {
  // Setting the current value again stops here, so the runtime is told of real changes only, with
  // enabled_ already holding the new value.
  if (enabled_ == on) return;
  enabled_ = on;
  runtime().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::Invoke(std::string_view handler, float delay) {
  const HandlerInfo* h = type_->FindHandler(handler);
  if (!h) {
    Debug::LogErrorf("Trying to Invoke method: {}.{} couldn't be called.", type_->name, handler);
    return;
  }
  runtime().scheduler().Invoke(*this, *h, delay);
}

void Component::InvokeMethod(const MethodBytes& method, float delay) {
  const HandlerInfo* h = type_->FindHandler(method);
  if (!h) {
    // Only the pointer's bytes are known here, so the message has no method name to print.
    Debug::LogErrorf("Trying to Invoke method: {}.{} couldn't be called.", type_->name, "(a method registered as no handler)");
    return;
  }
  runtime().scheduler().Invoke(*this, *h, delay);
}

void Component::CancelInvokeMethod(const MethodBytes& method) {
  if (const HandlerInfo* h = type_->FindHandler(method)) runtime().scheduler().CancelInvoke(*this, h);
}

bool Component::IsInvokingMethod(const MethodBytes& method) const {
  const HandlerInfo* h = type_->FindHandler(method);
  return h && gameObject_->runtime().scheduler().IsInvoking(*this, h);
}

// Null means no particular handler, so the overloads below must not pass on a failed lookup.
void Component::CancelInvoke() { runtime().scheduler().CancelInvoke(*this, nullptr); }

void Component::CancelInvoke(std::string_view handler) {
  if (const HandlerInfo* h = type_->FindHandler(handler)) runtime().scheduler().CancelInvoke(*this, h);
}

bool Component::IsInvoking(std::string_view handler) const {
  const HandlerInfo* h = type_->FindHandler(handler);
  return h && gameObject_->runtime().scheduler().IsInvoking(*this, h);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // Tests the object, not enabled_: a disabled component on an active object gets past this check.
  if (!gameObject_->activeInHierarchy()) {
    Debug::LogWarningf("Coroutine couldn't be started because the the game object '{}' is inactive!", name());
    return {};
  }
  return runtime().scheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle routine) { runtime().scheduler().Stop(routine); }
void Component::StopAllCoroutines() { runtime().scheduler().StopAllOf(*this); }

void RegisterComponent() {
  auto& r = TypeRegistry::Get();
  r.Register<Component>("Component").NotCreatable();
}

}  // namespace vh
