/*
 * Holds the descriptions of component types and looks them up by name, by C++ type or by a method
 * pointer's bytes. Registration gets a TypeInfo from Add and fills it through PutField and
 * PutHandler; lookups then walk from that type up its base chain. The registry keeps two maps over
 * the same descriptions: byName_ owns them, byType_ only points at them, so a rename must leave
 * each TypeInfo at its address.
 */
#include "platform/core/reflection.h"

namespace vh {

// The nearest type wins: a field registered on a derived type hides one of the same name on its
// base.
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

// Only entries marked ownMethod are compared, since other bound handlers may hold a pointer of
// another class or signature in the same bytes. Pack zeroes the bytes a pointer does not fill, so
// equal pointers packed there compare equal over the whole array.
const HandlerInfo* TypeInfo::FindHandler(const CallBytes& method) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& h : t->handlers)
      if (h.ownMethod && h.call.bytes() && *h.call.bytes() == method) return &h;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

void TypeInfo::PutField(FieldInfo f) {
  for (auto& old : fields)
    if (old.name == f.name) {
      old = std::move(f);
      return;
    }
  fields.push_back(std::move(f));
}

void TypeInfo::PutHandler(HandlerInfo h) {
  for (auto& old : handlers)
    if (old.name == h.name) {
      old = std::move(h);
      return;
    }
  handlers.push_back(std::move(h));
}

void TypeInfo::PutField(std::string_view name, const FieldCalls& calls) {
  FieldInfo f;
  f.name = name;
  f.typeName = calls.typeName();
  f.text = {calls.text, calls.bytes};
  if (calls.refs) f.refs = {calls.refs, calls.bytes};
  if (calls.load) {
    f.load = {calls.load, calls.bytes};
    f.parse = {calls.parse, calls.bytes};
  } else {
    // The lambda copies the name, because f itself is moved into the type's list below.
    f.load = [n = f.name](Component&, const nlohmann::json&, LoadContext&) {
      throw ContentError("'" + n + "' is read-only");
    };
    f.parse = [n = f.name](Component&, std::string_view) { throw ValueError("'" + n + "' is read-only"); };
  }
  PutField(std::move(f));
}

void TypeInfo::PutHandler(std::string_view name, ArgKind arg, decltype(HandlerInfo::call)::Fn call,
                          const CallBytes& bytes, bool ownMethod) {
  PutHandler(HandlerInfo{std::string(name), arg, {call, bytes}, ownMethod});
}

// Unlike FindField, this does not hide a base field that a derived type registers again: both are
// visited.
void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& f) const {
  if (base) base->ForEachField(f);
  for (const auto& field : fields) f(field);
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  // Registering again updates the description where it stands: the TypeInfo keeps its address, and
  // each field and handler registered again under its old name is assigned in place (PutField,
  // PutHandler), so the pointers components, delayed calls and bindings hold stay valid. Only a name
  // new to the type is appended, which may move the entries after it in memory.
  if (auto it = byType_.find(type); it != byType_.end()) {
    TypeInfo& t = *it->second;
    if (t.name != name) {
      // Moving the map node changes the key without touching the TypeInfo it owns. This is how a
      // type first met through Of, named "<...>", takes its real name when Register comes later.
      auto node = byName_.extract(t.name);
      node.key() = name;
      byName_.insert(std::move(node));
      t.name = std::move(name);
    }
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

TypeInfo& TypeRegistry::AddAnonymous(std::type_index type) {
  std::string name = "<";
  name += type.name();
  name += '>';
  return Add(std::move(name), type);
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
  // Names come out in the map's sorted order; the '<' test leaves out entries made by
  // AddAnonymous.
  for (auto& [name, t] : byName_)
    if (!name.empty() && name.front() != '<') out.push_back(t.get());
  return out;
}

}  // namespace vh
