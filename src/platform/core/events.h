#pragma once
// Two kinds of events.
//
// EventList: a list of (object, handler name) bindings configured in content and run in order; a
// button's click, a slider's value change, an objective's end event.
//
// Event<Args...>: a code-level multicast event. A handler is identified by its receiver and method
// (MemberHandler), so removing a handler built anew from the same receiver and method removes it.
// A handler whose receiver (a scene object) was destroyed disconnects itself. `Connect` returns the
// subscription as a Connection the receiver holds, which removes the handler when it goes:
//
//   loaded_ = max->Interstitial().OnAdLoadedEvent.Connect(this, &MyUnit::OnLoaded);
//
// Both, like every multicast list here, follow ListenerList's rule: a raise calls the listeners as
// they were when it began; one removed during the raise is not called after its removal.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/listener_list.h"
#include "platform/core/member_handler.h"
#include "platform/core/reflection.h"

namespace vh {

struct EventBinding {
  Ref<Component> target;
  const HandlerInfo* handler = nullptr;
  HandlerArg arg;
};

class EventList {
 public:
  // Runs every binding in order (content bindings first, then code listeners). A binding whose
  // target is gone is skipped.
  void Invoke();
  void AddBinding(Component& target, const HandlerInfo& handler, HandlerArg arg = {});
  // Code listeners, removable by the key they were added with, or held by the connection returned.
  void AddListener(const void* key, std::function<void()> fn);
  [[nodiscard]] Connection Connect(std::function<void()> fn) { return listeners_.Connect({nullptr, std::move(fn)}); }
  void RemoveListener(const void* key);
  void RemoveAllListeners() { listeners_.Clear(); }
  [[nodiscard]] const std::vector<EventBinding>& bindings() const { return bindings_; }
  [[nodiscard]] std::size_t size() const { return bindings_.size() + listeners_.size(); }

 private:
  using Listener = std::pair<const void*, std::function<void()>>;
  std::vector<EventBinding> bindings_;  // content bindings are only ever added
  ListenerList<Listener> listeners_;
};

// Reads a list of content bindings ({"target", "handler", "arg", "type"}) and, once every object
// exists, hands each resolved one to `add` with its "arg" (null when absent) and its place. Dangling
// targets and unknown handlers are content errors naming the place.
using BindingSink =
    std::function<void(Component& target, const HandlerInfo& handler, const nlohmann::json& arg, const std::string& at)>;
void LoadBindings(const nlohmann::json& j, LoadContext& ctx, BindingSink add);
// A fixed "arg" for a handler of that kind; throws ContentError.
HandlerArg HandlerArgFromJson(const nlohmann::json& j, ArgKind kind);
// "[Path.Handler, ...]" for the runner and the debug overlay.
std::string BindingsText(const std::vector<const EventBinding*>& bindings);

template <>
struct Codec<EventList> {
  static std::string TypeName() { return "event"; }
  // [{"target": "Canvas/Panel", "handler": "Show"}, {"target": "Hero", "handler": "Pick", "arg": 2,
  //   "type": "Girl"}] — "type" picks the component when several on the object have the handler.
  static void Load(EventList& v, const nlohmann::json& j, LoadContext& ctx);
  static std::string Text(const EventList& v);
  static void Parse(EventList&, std::string_view) { throw ValueError("events cannot be set from text"); }
};

template <class... Args>
class Event {
 public:
  template <class R>
  void Add(R* receiver, void (R::*method)(Args...)) {
    slots_.Add(Handler::Make(receiver, method));
  }
  // The handler, held by the returned connection (off the list when the connection goes).
  template <class R>
  [[nodiscard]] Connection Connect(R* receiver, void (R::*method)(Args...)) {
    return slots_.Connect(Handler::Make(receiver, method));
  }
  // Adds the handler unless it is already there (a subscription that must never be made twice).
  template <class R>
  void AddOnce(R* receiver, void (R::*method)(Args...)) {
    if (!Contains(receiver, method)) Add(receiver, method);
  }
  template <class R>
  void Remove(R* receiver, void (R::*method)(Args...)) {
    // Like a delegate removal: the most recently added matching handler goes.
    Handler key = Handler::Make(receiver, method);
    slots_.RemoveLast([&](const Handler& h) { return h.SameHandler(key); });
  }
  template <class R>
  [[nodiscard]] bool Contains(R* receiver, void (R::*method)(Args...)) const {
    Handler key = Handler::Make(receiver, method);
    bool found = false;
    slots_.ForEachLive([&](const Handler& h) { found |= h.Connected() && h.SameHandler(key); });
    return found;
  }
  void Clear() { slots_.Clear(); }
  // A handler whose receiver, a scene object, was destroyed is dropped instead of called.
  void Invoke(Args... args) {
    slots_.Raise([&](const Handler& h) { return h(args...); });
    slots_.DropIf([](const Handler& h) { return !h.Connected(); });
  }
  [[nodiscard]] std::size_t size() const {
    std::size_t n = 0;
    slots_.ForEachLive([&](const Handler& h) { n += h.Connected(); });
    return n;
  }

 private:
  using Handler = MemberHandler<Args...>;
  ListenerList<Handler> slots_;
};

}  // namespace vh
