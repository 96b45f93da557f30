#pragma once
// An event list that carries a float, as a slider's value change does. Content binds it like an
// EventList; a binding to a handler that takes a float and gives no "arg" receives the event's value,
// a binding with an "arg" receives that fixed value:
//
//   "onValueChanged": [ { "target": "Menu", "handler": "SoundValueChanged" } ]
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/events.h"
#include "platform/core/listener_list.h"

namespace vh {

class FloatEventList {
 public:
  // Runs every binding in order (content bindings first, then code listeners). A binding whose
  // target is gone is skipped.
  void Invoke(float value);
  // A binding that receives the event's value (the handler takes a float).
  void AddDynamicBinding(Component& target, const HandlerInfo& handler);
  // A binding with a fixed argument, as in an EventList.
  void AddBinding(Component& target, const HandlerInfo& handler, HandlerArg arg = {});
  void AddListener(const void* key, std::function<void(float)> fn);
  void RemoveListener(const void* key);
  void RemoveAllListeners() { listeners_.Clear(); }
  [[nodiscard]] std::size_t size() const { return bindings_.size() + listeners_.size(); }

  struct Binding {
    EventBinding binding;
    bool dynamic = false;  // passes the event's value
  };
  [[nodiscard]] const std::vector<Binding>& bindings() const { return bindings_; }

 private:
  std::vector<Binding> bindings_;
  using Listener = std::pair<const void*, std::function<void(float)>>;
  ListenerList<Listener> listeners_;  // removal during a raise: see ListenerList
};

template <>
struct Codec<FloatEventList> {
  static std::string TypeName() { return "event(float)"; }
  static void Load(FloatEventList& v, const nlohmann::json& j, LoadContext& ctx);
  static std::string Text(const FloatEventList& v);
  static void Parse(FloatEventList&, std::string_view) { throw ValueError("events cannot be set from text"); }
};

}  // namespace vh
