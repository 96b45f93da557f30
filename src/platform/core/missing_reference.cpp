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
// keyed by its text alone.
void LogErrorOnce(const Component* owner, std::string line) {
  static std::set<std::tuple<std::uint32_t, std::uint32_t, std::string>> reported;
  const Handle h = owner ? owner->handle() : Handle{};
  auto [it, added] = reported.emplace(h.index, h.generation, std::move(line));
  if (added) Debug::LogError(std::get<2>(*it));
}

// The name of the field of c that holds the reference (or list) at `where`: "Girl", "Arms[2]".
std::optional<std::string> FieldAt(Component& c, const void* where) {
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

struct Found {
  Component* owner = nullptr;
  std::string field;
};

// The component and field a reference lies in: the component whose code met it first, then every
// live component (a step may reach into another component whose reference is missing).
Found FindField(Component* first, const void* where) {
  Found found;
  if (!where) return found;
  if (first && first->IsAttached()) {
    if (auto name = FieldAt(*first, where)) return {first, std::move(*name)};
  }
  struct Search {
    const void* where;
    Component* skip;
    Found* found;
  } search{where, first, &found};
  Object::ForEachLive(
      [](Object& o, void* context) {
        auto& s = *static_cast<Search*>(context);
        if (s.found->owner) return;
        auto* c = dynamic_cast<Component*>(&o);
        if (!c || c == s.skip || !c->IsAttached()) return;
        if (auto name = FieldAt(*c, s.where)) *s.found = {c, std::move(*name)};
      },
      &search);
  return found;
}

std::string Line(const Component& owner, std::string_view field, std::string_view what) {
  return fmt::format("{}: {}.{} {}", owner.gameObject().Path(), owner.type().name, field, what);
}

}  // namespace

void LogMissingReferenceOnce(const Component& owner, std::string_view field) {
  LogErrorOnce(&owner, Line(owner, field, "is not set"));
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
  Found f = FindField(const_cast<Component*>(owner), e.where());
  if (!f.owner) {
    LogErrorOnce(owner, fmt::format("{} in {}", e.what(), where));
    return;
  }
  switch (e.kind()) {
    case MissingReference::Kind::NotSet: LogErrorOnce(f.owner, Line(*f.owner, f.field, "is not set")); break;
    case MissingReference::Kind::Destroyed: LogErrorOnce(f.owner, Line(*f.owner, f.field, "was destroyed")); break;
    case MissingReference::Kind::NoElement:
      LogErrorOnce(f.owner, Line(*f.owner, f.field, fmt::format("has no element {} (it has {})", e.element(), e.size())));
      break;
  }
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
