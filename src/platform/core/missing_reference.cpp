#include "platform/core/missing_reference.h"

#include <cstdint>
#include <optional>
#include <set>
#include <tuple>

#include <fmt/format.h>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace vh {
namespace {

// Logs `line` unless it was logged for the same component already. Keyed by the component's
// generation-checked handle, so a new level's component reports afresh; a line of no component is
// keyed by its text alone. The lines of components that are gone are dropped now and then, so that
// objects spawned with an empty reference all game long do not grow the set without bound.
void LogReferenceErrorOnce(const Component* owner, std::string line) {
  static std::set<std::tuple<std::uint32_t, std::uint32_t, std::string>> reported;
  static std::size_t pruneAt = 1024;
  const Handle h = owner ? owner->handle() : Handle{};
  auto [it, added] = reported.emplace(h.index, h.generation, std::move(line));
  if (!added) return;
  Debug::LogError(std::get<2>(*it));
  if (reported.size() < pruneAt) return;
  std::erase_if(reported, [](const auto& k) {
    const Handle of{std::get<0>(k), std::get<1>(k)};
    return !of.IsNull() && Object::Resolve(of) == nullptr;
  });
  pruneAt = 2 * reported.size() + 1024;
}

// The name of the field of c that holds the reference (or list) at `where`: "Girl", "Arms[2]".
std::optional<std::string> ReferenceFieldAt(Component& c, const void* where) {
  const auto at = reinterpret_cast<std::uintptr_t>(where);
  std::optional<std::string> out;
  c.type().ForEachField([&](const FieldInfo& f) {
    if (out || !f.refs) return;
    const RefPlace p = f.refs(c);  // only addresses are taken
    if (p.field == where) {
      out = f.name;
      return;
    }
    const auto first = reinterpret_cast<std::uintptr_t>(p.entries);
    if (p.count == 0 || at < first || at >= first + p.count * p.stride || (at - first) % p.stride != 0) return;
    out = fmt::format("{}[{}]", f.name, (at - first) / p.stride);
  });
  return out;
}

struct FoundField {
  Component* owner = nullptr;
  std::string field;
};

// The component and field a reference lies in: the component whose code met it first, then every
// live component (a step may reach into another component whose reference is missing).
FoundField FindReferenceField(Component* first, const void* where) {
  FoundField found;
  if (!where) return found;
  if (first && first->IsAttached()) {
    if (auto name = ReferenceFieldAt(*first, where)) return {first, std::move(*name)};
  }
  struct FieldSearch {
    const void* where;
    Component* skip;
    FoundField* found;
  } search{where, first, &found};
  Object::ForEachLive(
      [](Object& o, void* context) {
        auto& s = *static_cast<FieldSearch*>(context);
        if (s.found->owner) return;
        auto* c = dynamic_cast<Component*>(&o);
        if (!c || c == s.skip || !c->IsAttached()) return;
        if (auto name = ReferenceFieldAt(*c, s.where)) *s.found = {c, std::move(*name)};
      },
      &search);
  return found;
}

std::string MissingLine(const Component& owner, std::string_view field, std::string_view what) {
  return fmt::format("{}: {}.{} {}", owner.gameObject().Path(), owner.type().name, field, what);
}

}  // namespace

void LogMissingReferenceOnce(const Component& owner, std::string_view field) {
  LogReferenceErrorOnce(&owner, MissingLine(owner, field, "is not set"));
}

void ThrowMissingEntry(std::string_view owner, std::string_view field, std::size_t i, std::size_t size,
                       const void* where, MissingReference::Kind kind) {
  if (kind == MissingReference::Kind::NoElement)
    throw MissingReference(fmt::format("{}.{} has no element {} (it has {})", owner, field, i, size), where, kind, i,
                           size);
  throw MissingReference(fmt::format("{}.{}[{}] is not set", owner, field, i), where, kind, i, size);
}

void ReportMissingReference(const MissingReference& e, const Component* owner, std::string_view where) {
  // The search only compares addresses with the components' fields; nothing is changed.
  FoundField f = FindReferenceField(const_cast<Component*>(owner), e.where());
  if (!f.owner) {
    LogReferenceErrorOnce(owner, fmt::format("{} in {}", e.what(), where));
    return;
  }
  std::string what;
  switch (e.kind()) {
    case MissingReference::Kind::NotSet: what = "is not set"; break;
    case MissingReference::Kind::Destroyed: what = "was destroyed"; break;
    case MissingReference::Kind::NoElement:
      what = fmt::format("has no element {} (it has {})", e.element(), e.size());
      break;
  }
  LogReferenceErrorOnce(f.owner, MissingLine(*f.owner, f.field, what));
}

}  // namespace vh

namespace vh::detail {

void LogCaught(const std::exception& e, const Component* owner, std::string_view what, std::string_view member) {
  const std::string where = member.empty() || !owner ? std::string(what)
                                                     : fmt::format("{}.{}", owner->type().name, member);
  if (const auto* missing = dynamic_cast<const MissingReference*>(&e)) {
    ReportMissingReference(*missing, owner, where);
    return;
  }
  Debug::LogErrorf("{} in {}", e.what(), where);
}

}  // namespace vh::detail
