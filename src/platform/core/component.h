#pragma once
// Components live on game objects and carry the lifecycle callbacks. Every component has an enabled
// flag; the runtime calls Awake, OnEnable, Start, the update callbacks, OnDisable and OnDestroy in the
// engine's order (see runtime.h).
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace vh {

class GameObject;
class Transform;
class TypeInfo;
class Collider;
class Collider2D;
class Runtime;

class Component : public Object {
 public:
  ~Component() override;

  [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] const TypeInfo& type() const { return *type_; }
  // On its object with its type: false only while a component is being made or taken apart.
  [[nodiscard]] bool IsAttached() const { return type_ != nullptr && gameObject_ != nullptr; }
  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] Runtime& runtime() const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  [[nodiscard]] bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Delayed call of a handler registered under `handler` on this component's type. It still runs when
  // the component is disabled or its object inactive, and dies with the component. A delay of 0 or
  // less means the next frame.
  void Invoke(std::string_view handler, float delay);
  void CancelInvoke();
  void CancelInvoke(std::string_view handler);
  [[nodiscard]] bool IsInvoking(std::string_view handler) const;
  // The same for a method named by member pointer (Invoke(&SceneSwitch::DoLoad, delay)): a renamed
  // method stops compiling instead of logging at run time. The method must be registered as a handler
  // of this component's type or a base's (`.Handler(name, &T::Method)`); the delayed call is that
  // handler's, so the name forms see it. A method registered as no handler logs the name form's error.
  template <class C>
  void Invoke(void (C::*method)(), float delay) {
    static_assert(std::is_base_of_v<Component, C>, "a method of a component");
    InvokeMethod(PackMethod(method), delay);
  }
  template <class C>
  void CancelInvoke(void (C::*method)()) {
    CancelInvokeMethod(PackMethod(method));
  }
  template <class C>
  [[nodiscard]] bool IsInvoking(void (C::*method)()) const {
    return IsInvokingMethod(PackMethod(method));
  }

  // Starts a timed routine owned by this component; it runs at once up to its first wait. On an
  // inactive object it does nothing but log a warning. Disabling the component, deactivating its
  // object or destroying it stops the routine.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle routine);
  void StopAllCoroutines();

  // Lifecycle, called by the runtime.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics callbacks (3D and 2D), delivered after the fixed step to the components of both objects.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collider& /*other*/) {}
  virtual void OnCollisionExit(Collider& /*other*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

  // Application focus changes (foreground/background), delivered to every active component.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  using MethodBytes = std::array<unsigned char, 16>;  // as the registry keeps a handler's method
  template <class M>
  static MethodBytes PackMethod(M m) {
    static_assert(sizeof(M) <= sizeof(MethodBytes));
    MethodBytes b{};
    std::memcpy(b.data(), &m, sizeof m);
    return b;
  }
  void InvokeMethod(const MethodBytes& method, float delay);
  void CancelInvokeMethod(const MethodBytes& method);
  [[nodiscard]] bool IsInvokingMethod(const MethodBytes& method) const;

  friend class GameObject;
  friend class Runtime;
  friend class ContentBuilder;
  friend class PassList;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  std::size_t listIndex_ = 0;  // in the runtime's component list
};

// Registers Component with the type registry.
void RegisterComponent();

}  // namespace vh
