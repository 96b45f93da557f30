/*
 * Turns content JSON into bindings between an event and named handlers on scene objects, and
 * raises them. Loading has two steps: LoadBindings checks the shape of each entry at once, then
 * defers finding the target and handler until the objects exist. The sink passed in by the codec
 * then converts the argument and stores the binding for Invoke. Errors thrown here while loading a
 * binding start with the entry's place in the content.
 */
#include "platform/core/events.h"

#include <nlohmann/json.hpp>
#include <limits>

#include "platform/core/guard.h"

namespace vh {

void EventList::Invoke() {
  // By index over the bindings as they were at the start: a handler may add bindings (they wait for
  // the next raise) or clear the list (the rest are skipped). No copy, so a raise allocates nothing.
  const std::size_t n = bindings_.size();
  for (std::size_t i = 0; i < n && i < bindings_.size(); ++i) {
    Component* target = bindings_[i].target.get();
    if (!target) continue;
    const HandlerInfo* handler = bindings_[i].handler;
    const HandlerArg& arg = bindings_[i].arg;
    Guarded(*target, handler->name, [&] { handler->call(*target, arg); });
  }
  listeners_.Raise([](const Listener& l) {
    Guarded("an event listener", l.second);
    return true;
  });
}

void EventList::AddBinding(Component& target, const HandlerInfo& handler, HandlerArg arg) {
  bindings_.push_back(EventBinding{&target, &handler, std::move(arg)});
}

void EventList::AddListener(const void* key, std::function<void()> fn) { listeners_.Add({key, std::move(fn)}); }

void EventList::RemoveListener(const void* key) {
  // Drops every listener stored under the key, not just one. Connect stores its listeners with a
  // null key, so passing null here would match all of those.
  listeners_.RemoveAll([key](const Listener& l) { return l.first == key; });
}

HandlerArg HandlerArgFromJson(const nlohmann::json& j, ArgKind kind) {
  switch (kind) {
    case ArgKind::None: throw ContentError("this handler takes no argument");
    case ArgKind::Bool:
      if (!j.is_boolean()) ThrowTypeError(j, "true or false");
      return j.get<bool>();
    case ArgKind::Int:
      if (!j.is_number_integer()) ThrowTypeError(j, "an integer");
      // Unsigned values are compared as unsigned, because 18446744073709551615 read as signed
      // 64-bit would be -1 and pass. 3000000000 is refused for exceeding 2147483647, while
      // -3000000000 takes the signed branch and fails the lower bound.
      if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                 : j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                       j.get<std::int64_t>() > std::numeric_limits<int>::max())
        throw ContentError(fmt::format("{} is out of range for an int", JsonExcerpt(j)));
      return j.get<int>();
    case ArgKind::Float:
      if (!j.is_number()) ThrowTypeError(j, "a number");
      return FiniteFloat(j);
    case ArgKind::String:
      if (!j.is_string()) ThrowTypeError(j, "a string");
      return j.get<std::string>();
  }
  return {};
}

void LoadBindings(const nlohmann::json& j, LoadContext& ctx, BindingSink add) {
  if (!j.is_array()) ThrowTypeError(j, "a list of {\"target\", \"handler\"} bindings");
  std::string place = ctx.Place();
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& b = j[i];
    std::string at = place + "/" + std::to_string(i);
    if (!b.is_object() || !b.contains("target") || !b["target"].is_string() || !b.contains("handler") ||
        !b["handler"].is_string())
      throw ContentError(at + ": a binding needs a \"target\" object path and a \"handler\" name");
    for (auto& [k, val] : b.items())
      if (k != "target" && k != "handler" && k != "arg" && k != "type")
        throw ContentError(at + ": unknown key '" + k + "'");
    std::string path = b["target"].get<std::string>();
    std::string handler = b["handler"].get<std::string>();
    std::string typeName = b.contains("type") && b["type"].is_string() ? b["type"].get<std::string>() : "";
    nlohmann::json arg = b.contains("arg") ? b["arg"] : nlohmann::json();
    // This runs after the loop's locals are gone, so the path, names, argument and place are
    // copied into the closure. The context is held by reference and must outlive the deferred
    // call.
    ctx.Defer([&ctx, add, path, handler, typeName, arg, at] {
      GameObject* go = ResolveReferencePath(ctx, path, at);
      for (auto& c : go->components()) {
        // The first component in list order that has the handler wins. A given type name must
        // equal the component's own type name; naming a base type does not select a derived
        // component.
        if (!typeName.empty() && c->type().name != typeName) continue;
        if (const HandlerInfo* h = c->type().FindHandler(handler)) {
          add(*c, *h, arg, at);
          return;
        }
      }
      throw ContentError(at + ": no component on '" + path + "' has a handler '" + handler + "'" +
                         (typeName.empty() ? "" : " (type " + typeName + ")"));
    });
  }
}

std::string BindingsText(const std::vector<const EventBinding*>& bindings) {
  std::string s = "[";
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const EventBinding& b = *bindings[i];
    s += (i ? ", " : "") + (b.target ? b.target->gameObject().Path() : std::string("null")) + "." + b.handler->name;
  }
  return s + "]";
}

void Codec<EventList>::Load(EventList& v, const nlohmann::json& j, LoadContext& ctx) {
  // The list is captured by reference and filled when the deferred lookups run, so it must stay at
  // the same address until then. An absent argument and an explicit null look the same here, and
  // only a handler that takes no argument accepts them.
  LoadBindings(j, ctx, [&v](Component& c, const HandlerInfo& h, const nlohmann::json& arg, const std::string& at) {
    if (arg.is_null()) {
      if (h.arg != ArgKind::None) throw ContentError(at + ": handler '" + h.name + "' needs an \"arg\"");
      v.AddBinding(c, h);
      return;
    }
    try {
      v.AddBinding(c, h, HandlerArgFromJson(arg, h.arg));
    } catch (const ContentError& e) {
      throw ContentError(at + "/arg: " + e.what());
    }
  });
}

std::string Codec<EventList>::Text(const EventList& v) {
  std::vector<const EventBinding*> list;
  for (const auto& b : v.bindings()) list.push_back(&b);
  return BindingsText(list);
}

}  // namespace vh
