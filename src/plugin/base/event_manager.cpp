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
  for (auto e = t.events.begin(); e != t.events.end();) {
    e->second.DropIf(gone);
    e = Unused(e->second) ? t.events.erase(e) : std::next(e);
  }
}

bool EventManager::Unused(const ListenerList<Adapter>& list) { return list.empty() && !list.raising(); }

Connection EventManager::Add(std::type_index type, const Adapter& a, bool held) {
  DropDisconnected();
  auto& list = tables().events[type];
  bool known = false;
  list.ForEachLive([&](const Adapter& x) { known |= x.SameHandler(a); });
  if (known) return {};
  if (held) return list.Connect(a);
  list.Add(a);
  return {};
}

void EventManager::Remove(std::type_index type, const Adapter& a) {
  auto& t = tables();
  if (auto e = t.events.find(type); e != t.events.end()) {
    e->second.RemoveFirst([&](const Adapter& x) { return x.SameHandler(a); });
    // A list being raised stays until its raise ends (the raise removes it then).
    if (Unused(e->second)) t.events.erase(e);
  }
}

void EventManager::RaiseEvent(const GameEvent& gameEvent) {
  auto& t = tables();
  auto e = t.events.find(typeid(gameEvent));
  if (e == t.events.end()) return;
  bool disconnected = false;
  // Map nodes stay put while other types are added, and this one is not erased while it raises.
  e->second.Raise([&](const Adapter& a) {
    const bool called = a(gameEvent);
    disconnected |= !called;
    return called;
  });
  if (disconnected) DropDisconnected();  // also takes this entry off when it is left empty
  else if (Unused(e->second)) t.events.erase(e);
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
