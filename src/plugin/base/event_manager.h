#pragma once
// The plugin's static, typed event bus. A handler is its receiver together with its method, so a
// handler built anew from the same receiver and method is the same handler: adding it twice does
// nothing, and removing it with a fresh copy works. Listeners of a type are called in subscription
// order, synchronously; delivery goes to the exact run-time type of the event only.
//
//   EventManager::AddListener<RewardedVideoCompletedEvent>(this, &HybridAdManager::OnRewardedCompleted);
//   EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
//
// `Connect` subscribes the same way and returns the subscription as a Connection the receiver holds
// (off the bus when it goes); a handler already on the bus is left as it is and the connection
// returned holds nothing.
//
// A raise delivers to the listeners registered when it started, less those removed during it (the
// rule of every multicast list, ListenerList's); a listener that throws stops the raise and the
// throw reaches the raiser. Handlers are
// MemberHandlers, as Event's are: a listener that is a component and was destroyed without removing
// itself is taken off the tables instead of being called.
#include <map>
#include <typeindex>
#include <vector>

#include "platform/core/connection.h"

#include "platform/core/listener_list.h"
#include "platform/core/member_handler.h"
#include "plugin/base/game_events.h"

namespace vh::VelmoraPlugin {

class EventManager {
 public:
  template <class T, class R>
  static void AddListener(R* receiver, void (R::*method)(const T&)) {
    static_assert(std::is_base_of_v<GameEvent, T>);
    (void)Add(typeid(T), MakeAdapter<T>(receiver, method), false);
  }
  template <class T, class R>
  [[nodiscard]] static Connection Connect(R* receiver, void (R::*method)(const T&)) {
    static_assert(std::is_base_of_v<GameEvent, T>);
    return Add(typeid(T), MakeAdapter<T>(receiver, method), true);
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
  static Connection Add(std::type_index type, const Adapter& a, bool held);
  static void Remove(std::type_index type, const Adapter& a);
  // Takes off the tables every handler whose receiver was destroyed.
  static void DropDisconnected();
  // An entry with no listener left that no raise is walking: it can go.
  static bool Unused(const ListenerList<Adapter>& list);

  struct Tables {
    // type -> adapters in subscription order; a method takes one event type, so a handler is
    // known to the bus when it is on its own type's list.
    std::map<std::type_index, ListenerList<Adapter>> events;
  };
  static Tables& tables();
};

}  // namespace vh::VelmoraPlugin
