#include "platform/ui/float_event_list.h"

#include "platform/core/guard.h"

namespace vh {

void FloatEventList::Invoke(float value) {
  // Copies: a handler may change the list.
  std::vector<Binding> bindings = bindings_;
  for (const auto& b : bindings) {
    Component* target = b.binding.target.get();
    if (!target) continue;
    HandlerArg arg = b.dynamic ? HandlerArg(value) : b.binding.arg;
    Guarded(target->type().name, b.binding.handler->name, [&] { b.binding.handler->call(*target, arg); });
  }
  auto listeners = listeners_;
  for (auto& listener : listeners) {
    auto& fn = listener.second;  // a named reference: lambdas may not capture structured bindings in C++20
    Guarded("an event listener", [&] { fn(value); });
  }
}

void FloatEventList::AddDynamicBinding(Component& target, const HandlerInfo& handler) {
  bindings_.push_back(Binding{EventBinding{&target, &handler, {}}, true});
}

void FloatEventList::AddBinding(Component& target, const HandlerInfo& handler, HandlerArg arg) {
  bindings_.push_back(Binding{EventBinding{&target, &handler, std::move(arg)}, false});
}

void FloatEventList::AddListener(const void* key, std::function<void(float)> fn) {
  listeners_.emplace_back(key, std::move(fn));
}

void FloatEventList::RemoveListener(const void* key) {
  std::erase_if(listeners_, [key](const auto& l) { return l.first == key; });
}

namespace {

HandlerArg FixedArg(const nlohmann::json& j, ArgKind kind) {
  switch (kind) {
    case ArgKind::None: throw ContentError("this handler takes no argument");
    case ArgKind::Bool:
      if (!j.is_boolean()) ThrowTypeError(j, "true or false");
      return j.get<bool>();
    case ArgKind::Int:
      if (!j.is_number_integer()) ThrowTypeError(j, "an integer");
      return j.get<int>();
    case ArgKind::Float:
      if (!j.is_number()) ThrowTypeError(j, "a number");
      return j.get<float>();
    case ArgKind::String:
      if (!j.is_string()) ThrowTypeError(j, "a string");
      return j.get<std::string>();
  }
  return {};
}

}  // namespace

void Codec<FloatEventList>::Load(FloatEventList& v, const nlohmann::json& j, LoadContext& ctx) {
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
    ctx.Defer([&v, &ctx, path, handler, typeName, arg, at] {
      GameObject* go = ResolveReferencePath(ctx, path, at);
      for (auto& c : go->components()) {
        if (!typeName.empty() && c->type().name != typeName) continue;
        const HandlerInfo* h = c->type().FindHandler(handler);
        if (!h) continue;
        if (!arg.is_null()) {
          try {
            v.AddBinding(*c, *h, FixedArg(arg, h->arg));
          } catch (const ContentError& e) {
            throw ContentError(at + "/arg: " + e.what());
          }
        } else if (h->arg == ArgKind::Float) {
          v.AddDynamicBinding(*c, *h);
        } else if (h->arg == ArgKind::None) {
          v.AddBinding(*c, *h);
        } else {
          throw ContentError(at + ": handler '" + handler + "' takes no float, so it needs an \"arg\"");
        }
        return;
      }
      throw ContentError(at + ": no component on '" + path + "' has a handler '" + handler + "'" +
                         (typeName.empty() ? "" : " (type " + typeName + ")"));
    });
  }
}

std::string Codec<FloatEventList>::Text(const FloatEventList& v) {
  std::string s = "[";
  for (std::size_t i = 0; i < v.bindings().size(); ++i) {
    const EventBinding& b = v.bindings()[i].binding;
    s += (i ? ", " : "") + (b.target ? b.target->gameObject().Path() : std::string("null")) + "." + b.handler->name;
  }
  return s + "]";
}

}  // namespace vh
