#include "platform/core/missing_reference.h"

#include <cstdint>
#include <set>
#include <tuple>

#include <fmt/format.h>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace vh {

void LogMissingReferenceOnce(const Component& owner, std::string_view field) {
  // Keyed by the component's generation-checked handle, so a new level's component reports afresh.
  static std::set<std::tuple<std::uint32_t, std::uint32_t, std::string>> reported;
  const Handle h = owner.handle();
  if (!reported.emplace(h.index, h.generation, std::string(field)).second) return;
  Debug::LogErrorf("{}: {}.{} is not set", owner.gameObject().Path(), owner.type().name, field);
}

void ThrowMissingEntry(std::string_view owner, std::string_view field, std::size_t i, std::size_t size, bool pastTheEnd) {
  if (pastTheEnd) throw MissingReference(fmt::format("{}.{} has no element {} (it has {})", owner, field, i, size));
  throw MissingReference(fmt::format("{}.{}[{}] is not set", owner, field, i));
}

}  // namespace vh
