/*
 * Delivers a float event to content bindings and code listeners, and builds those bindings from
 * JSON. Loading decides once per binding whether it passes on the event's value or a fixed
 * argument; Invoke then only follows that flag. Each call runs inside its own Guarded.
 */
#include "platform/ui/float_event_list.h"

#include <nlohmann/json.hpp>

#include "platform/core/guard.h"

namespace vh {

void FloatEventList::Invoke(float value) {
  // Copies: a handler may change the list.
  std::vector<Binding> bindings = bindings_;
  for (const auto& b : bindings) {
    // The target may have gone since loading, or through an earlier handler in this same loop, so
    // it is looked up just before its call.
    Component* target = b.binding.target.get();
    if (!target) continue;
    HandlerArg arg = b.dynamic ? HandlerArg(value) : b.binding.arg;
    Guarded(*target, b.binding.handler->name, [&] { b.binding.handler->call(*target, arg); });
  }
  listeners_.Raise([value](const Listener& l) {
    Guarded("an event listener", [&] { l.second(value); });
    return true;
  });
}

void FloatEventList::AddDynamicBinding(Component& target, const HandlerInfo& handler) {
  bindings_.push_back(Binding{EventBinding{&target, &handler, {}}, true});
}

void FloatEventList::AddBinding(Component& target, const HandlerInfo& handler, HandlerArg arg) {
  bindings_.push_back(Binding{EventBinding{&target, &handler, std::move(arg)}, false});
}

void FloatEventList::AddListener(const void* key, std::function<void(float)> fn) {
  listeners_.Add({key, std::move(fn)});
}

void FloatEventList::RemoveListener(const void* key) {
  listeners_.RemoveAll([key](const Listener& l) { return l.first == key; });
}

void Codec<FloatEventList>::Load(FloatEventList& v, const nlohmann::json& j, LoadContext& ctx) {
  LoadBindings(j, ctx, [&v](Component& c, const HandlerInfo& h, const nlohmann::json& arg, const std::string& at) {
    // An explicit argument comes first, so even a handler that takes a float gets the fixed value
    // when one is given.
    if (!arg.is_null()) {
      try {
        v.AddBinding(c, h, HandlerArgFromJson(arg, h.arg));
      } catch (const ContentError& e) {
        // Prefixes the binding's location, so the error points to the faulty entry in the content.
        throw ContentError(at + "/arg: " + e.what());
      }
    } else if (h.arg == ArgKind::Float) {
      v.AddDynamicBinding(c, h);  // receives the event's value
    } else if (h.arg == ArgKind::None) {
      v.AddBinding(c, h);
    } else {
      throw ContentError(at + ": handler '" + h.name + "' takes no float, so it needs an \"arg\"");
    }
  });
}

std::string Codec<FloatEventList>::Text(const FloatEventList& v) {
  // Holds pointers into v's bindings, valid here because the list is not changed before the text
  // is built.
  std::vector<const EventBinding*> list;
  for (const auto& b : v.bindings()) list.push_back(&b.binding);
  return BindingsText(list);
}

}  // namespace vh
