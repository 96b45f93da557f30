#include "plugin/base/event_manager.h"

#include <algorithm>

namespace vh::VelmoraPlugin {

EventManager::Tables& EventManager::tables() {
  static Tables t;  // created empty on first use, never cleared
  return t;
}

void EventManager::Add(std::type_index type, const Adapter& a) {
  auto& t = tables();
  bool known = std::any_of(t.eventLookups.begin(), t.eventLookups.end(), [&](const Adapter& x) { return x.SameHandler(a); });
  if (known) return;
  t.eventLookups.push_back(a);
  t.events[type].push_back(a);
}

void EventManager::Remove(std::type_index type, const Adapter& a) {
  auto& t = tables();
  auto it = std::find_if(t.eventLookups.begin(), t.eventLookups.end(), [&](const Adapter& x) { return x.SameHandler(a); });
  if (it == t.eventLookups.end()) return;
  if (auto e = t.events.find(type); e != t.events.end()) {
    auto& list = e->second;
    auto pos = std::find_if(list.begin(), list.end(), [&](const Adapter& x) { return x.SameHandler(a); });
    if (pos != list.end()) list.erase(pos);
    if (list.empty()) t.events.erase(e);
  }
  t.eventLookups.erase(it);
}

void EventManager::RaiseEvent(const GameEvent& gameEvent) {
  auto& t = tables();
  auto e = t.events.find(typeid(gameEvent));
  if (e == t.events.end()) return;
  std::vector<Adapter> listeners = e->second;  // the list as it was when the raise began
  for (const Adapter& a : listeners) a.call(a, gameEvent);
}

std::size_t EventManager::ListenerCount(std::type_index type) {
  auto& t = tables();
  auto e = t.events.find(type);
  return e == t.events.end() ? 0 : e->second.size();
}

bool EventManager::HasEntry(std::type_index type) { return tables().events.count(type) > 0; }

}  // namespace vh::VelmoraPlugin
