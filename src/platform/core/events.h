#pragma once
// Two kinds of events.
//
// EventList: a list of (object, handler name) bindings configured in content and run in order; a
// button's click, a slider's value change, an objective's end event.
//
// Event<Args...>: a code-level multicast event. A handler is identified by its receiver and method
// (MemberHandler), so removing a handler built anew from the same receiver and method removes it.
// Handlers added during a dispatch are not called by that dispatch; handlers removed during it are
// skipped; a handler whose receiver (a scene object) was destroyed disconnects itself.
#include <functional>
#include <string>
#include <vector>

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
  // Code listeners, removable by the key they were added with.
  void AddListener(const void* key, std::function<void()> fn);
  void RemoveListener(const void* key);
  void RemoveAllListeners() { listeners_.clear(); }
  [[nodiscard]] const std::vector<EventBinding>& bindings() const { return bindings_; }
  [[nodiscard]] std::size_t size() const { return bindings_.size() + listeners_.size(); }

 private:
  std::vector<EventBinding> bindings_;
  std::vector<std::pair<const void*, std::function<void()>>> listeners_;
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
    slots_.push_back(Slot{Handler::Make(receiver, method)});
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
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
      if (it->alive && it->handler.SameHandler(key)) {
        it->alive = false;
        break;
      }
    Compact();
  }
  template <class R>
  [[nodiscard]] bool Contains(R* receiver, void (R::*method)(Args...)) const {
    Handler key = Handler::Make(receiver, method);
    for (auto& s : slots_)
      if (s.alive && s.handler.Connected() && s.handler.SameHandler(key)) return true;
    return false;
  }
  void Clear() {
    for (auto& s : slots_) s.alive = false;
    Compact();
  }
  // A handler whose receiver, a scene object, was destroyed is dropped instead of called.
  void Invoke(Args... args) {
    ++depth_;
    std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Slot s = slots_[i];  // copy: the vector may grow during the call
      if (s.alive && !s.handler(args...)) slots_[i].alive = false;
    }
    --depth_;
    Compact();
  }
  [[nodiscard]] std::size_t size() const {
    std::size_t n = 0;
    for (auto& s : slots_) n += s.alive && s.handler.Connected();
    return n;
  }

 private:
  using Handler = MemberHandler<Args...>;
  struct Slot {
    Handler handler;
    bool alive = true;
  };
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(slots_, [](const Slot& s) { return !s.alive || !s.handler.Connected(); });
  }
  std::vector<Slot> slots_;
  int depth_ = 0;
};

}  // namespace vh
