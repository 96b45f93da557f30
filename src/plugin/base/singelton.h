#pragma once
// Base of a scene component type of which at most one should be alive: the plugin's long-lived
// services (ad managers, remote config, analytics) and the game's in-game ad hooks.
//
//   class RemoteConfig : public Singelton<RemoteConfig> { ... };
//   RemoteConfig::Instance().GetRemoteConfigBool("Show_Ads", true);
//
// Instance() returns the registered component, else the first active one in the loaded scenes,
// else a new object named after the type that survives scene loads. A second copy created while an
// instance is alive destroys its own object at once (before its other start-up code runs), whatever
// its dontDestroyOnLoad says. Derived types that need Awake override SingletonAwake(), which runs
// only for the component that became the instance.
#include <string>

#include "platform/core/runtime.h"

namespace vh {

template <class T>
class Singelton : public Component {
 public:
  bool dontDestroyOnLoad = true;  // set in the scene: the instance's object survives scene loads

  static T& Instance() {
    if (T* t = instance_.get(); t && !t->IsDestroyRequested()) return *t;
    Runtime& rt = Runtime::Current();
    if (T* found = rt.FindObjectOfType<T>(); found && !found->IsDestroyRequested()) {
      instance_ = found;
      return *found;
    }
    GameObject& go = rt.CreateObject(TypeRegistry::Get().Of<T>().name);
    rt.DontDestroyOnLoad(go);
    T* created = go.AddComponent<T>();  // registers itself in Awake
    instance_ = created;
    return *created;
  }
  // The registered instance without creating one; nullptr when none is alive.
  static T* InstanceOrNull() {
    T* t = instance_.get();
    return t && !t->IsDestroyRequested() ? t : nullptr;
  }

  void Awake() final {
    if (T* existing = InstanceOrNull(); existing && existing != this) {
      runtime().DestroyAndStop(gameObject());  // the duplicate stops here: no OnEnable, no Start
      return;
    }
    instance_ = static_cast<T*>(this);
    if (dontDestroyOnLoad) runtime().DontDestroyOnLoad(gameObject());
    SingletonAwake();
  }

 protected:
  virtual void SingletonAwake() {}

 private:
  static inline Ref<T> instance_;
};

// Registers the field every singleton type has.
template <class T>
TypeBuilder<T>& WithSingeltonFields(TypeBuilder<T>& b) {
  return b.Field("dontDestroyOnLoad", [](T& c) -> bool& { return c.dontDestroyOnLoad; });
}

namespace VelmoraPlugin {
using vh::Singelton;
}

}  // namespace vh
