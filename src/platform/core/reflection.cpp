#include "platform/core/reflection.h"

namespace vh {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const HandlerInfo* TypeInfo::FindHandler(std::string_view handler) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& h : t->handlers)
      if (h.name == handler) return &h;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& f) const {
  if (base) base->ForEachField(f);
  for (const auto& field : fields) f(field);
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  // Registering again (a second runtime in one process) replaces the description in place, so that
  // pointers held by components and bindings stay valid.
  if (auto it = byType_.find(type); it != byType_.end()) {
    TypeInfo& t = *it->second;
    if (t.name != name) {
      auto node = byName_.extract(t.name);
      node.key() = name;
      byName_.insert(std::move(node));
      t.name = std::move(name);
    }
    t.fields.clear();
    t.handlers.clear();
    return t;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->cppType = type;
  TypeInfo& ref = *info;
  byName_[std::move(name)] = std::move(info);
  byType_[type] = &ref;
  return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [name, t] : byName_)
    if (!name.empty() && name.front() != '<') out.push_back(t.get());
  return out;
}

}  // namespace vh
