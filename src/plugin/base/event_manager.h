#pragma once
// The plugin's static, typed event bus. A handler is its receiver together with its method, so a
// handler built anew from the same receiver and method is the same handler: adding it twice does
// nothing, and removing it with a fresh copy works. Listeners of a type are called in subscription
// order, synchronously; delivery goes to the exact run-time type of the event only.
//
//   EventManager::AddListener<RewardedVideoCompletedEvent>(this, &HybridAdManager::OnRewardedCompleted);
//   EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
//
// A raise delivers to the listeners registered when it started, less those removed during it (the
// rule of every multicast list, ListenerList's); a listener that throws stops the raise and the
// throw reaches the raiser. Handlers are
// MemberHandlers, as Event's are: a listener that is a component and was destroyed without removing
// itself is taken off the tables instead of being called.
#include <map>
#include <typeindex>
#include <vector>

#include "platform/core/listener_list.h"
#include "platform/core/member_handler.h"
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
  // The adapter for a subscriber: called with the GameEvent, it hands the subscriber its own type.
  using Adapter = MemberHandler<const GameEvent&>;
  template <class T, class R>
  static Adapter MakeAdapter(R* receiver, void (R::*method)(const T&)) {
    return Adapter::Make(receiver, method);
  }
  static void Add(std::type_index type, const Adapter& a);
  static void Remove(std::type_index type, const Adapter& a);
  // Takes off the tables every handler whose receiver was destroyed.
  static void DropDisconnected();
  // An entry with no listener left that no raise is walking: it can go.
  static bool Unused(const ListenerList<Adapter>& list);

  struct Tables {
    std::map<std::type_index, ListenerList<Adapter>> events;  // type -> adapters in subscription order
    std::vector<Adapter> eventLookups;                      // every registered handler
  };
  static Tables& tables();
};

}  // namespace vh::VelmoraPlugin
