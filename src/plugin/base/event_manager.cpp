/*
 * Keeps two tables in step: handlers grouped by event type, which raises read, and one flat list,
 * which decides whether a handler is already known. Adding and removing change both. Handlers
 * whose receiver is gone are purged from both on an add, on a query, and after a raise that met
 * one.
 */
#include "plugin/base/event_manager.h"

#include <algorithm>

namespace vh::VelmoraPlugin {

EventManager::Tables& EventManager::tables() {
  static Tables t;  // created empty on first use, never cleared
  return t;
}

void EventManager::DropDisconnected() {
  auto& t = tables();
  auto gone = [](const Adapter& x) { return !x.Connected(); };
  std::erase_if(t.eventLookups, gone);
  for (auto e = t.events.begin(); e != t.events.end();) {
    std::erase_if(e->second, gone);
    // erase returns the next iterator, so the walk survives the removal. HasEntry relies on no
    // empty list staying behind.
    e = e->second.empty() ? t.events.erase(e) : std::next(e);
  }
}

void EventManager::Add(std::type_index type, const Adapter& a) {
  DropDisconnected();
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
  bool disconnected = false;
  // `|=` does not short-circuit, so listeners after a disconnected one are still called. The purge
  // waits until the loop is over.
  for (const Adapter& a : listeners) disconnected |= !a(gameEvent);
  if (disconnected) DropDisconnected();
}

std::size_t EventManager::ListenerCount(std::type_index type) {
  DropDisconnected();
  auto& t = tables();
  auto e = t.events.find(type);
  return e == t.events.end() ? 0 : e->second.size();
}

bool EventManager::HasEntry(std::type_index type) {
  DropDisconnected();
  return tables().events.count(type) > 0;
}

}  // namespace vh::VelmoraPlugin
