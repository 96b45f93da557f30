#pragma once
// The plugin's static, typed event bus. A handler is its receiver together with its method, so a
// handler built anew from the same receiver and method is the same handler: adding it twice does
// nothing, and removing it with a fresh copy works. Listeners of a type are called in subscription
// order, synchronously; delivery goes to the exact run-time type of the event only.
//
//   EventManager::AddListener<RewardedVideoCompletedEvent>(this, &HybridAdManager::OnRewardedCompleted);
//   EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
//
// A raise delivers to the listeners registered when it started (like a delegate's invocation list);
// a listener that throws stops the raise and the throw reaches the raiser.
#include <array>
#include <cstring>
#include <map>
#include <typeindex>
#include <vector>

#include "plugin/base/game_events.h"

namespace vh::VelmoraPlugin {

class EventManager {
 public:
  template <class T, class R>
  static void AddListener(R* receiver, void (R::*method)(const T&)) {
    static_assert(std::is_base_of_v<GameEvent, T>);
    Add(typeid(T), MakeAdapter<T>(receiver, method));
  }
  template <class T, class R>
  static void RemoveListener(R* receiver, void (R::*method)(const T&)) {
    Remove(typeid(T), MakeAdapter<T>(receiver, method));
  }
  static void RaiseEvent(const GameEvent& gameEvent);

  // For tests and the debug overlay.
  [[nodiscard]] static std::size_t ListenerCount(std::type_index type);
  [[nodiscard]] static bool HasEntry(std::type_index type);

 private:
  struct Adapter {
    const void* receiver = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    void (*call)(const Adapter&, const GameEvent&) = nullptr;
    [[nodiscard]] bool SameHandler(const Adapter& o) const { return receiver == o.receiver && method == o.method; }
  };
  template <class T, class R>
  static Adapter MakeAdapter(R* receiver, void (R::*method)(const T&)) {
    static_assert(sizeof(method) <= 2 * sizeof(void*));
    Adapter a;
    a.receiver = receiver;
    std::memcpy(a.method.data(), &method, sizeof(method));
    a.call = [](const Adapter& self, const GameEvent& e) {
      void (R::*m)(const T&);
      std::memcpy(&m, self.method.data(), sizeof(m));
      (static_cast<R*>(const_cast<void*>(self.receiver))->*m)(static_cast<const T&>(e));
    };
    return a;
  }
  static void Add(std::type_index type, const Adapter& a);
  static void Remove(std::type_index type, const Adapter& a);

  struct Tables {
    std::map<std::type_index, std::vector<Adapter>> events;  // type -> adapters in subscription order
    std::vector<Adapter> eventLookups;                      // every registered handler
  };
  static Tables& tables();
};

}  // namespace vh::VelmoraPlugin
