#pragma once
// The analytics service's rule for event and parameter names: 1 to 40 characters, letters, digits
// and underscores only, starting with a letter, and none of the reserved prefixes ("firebase_",
// "google_", "ga_"). The real service drops an event whose name breaks it; the simulation keeps the
// event (the game's level events carry spaces by design) and flags it instead.
#include <string>
#include <string_view>

namespace vh::sim {

inline constexpr std::size_t kMaxAnalyticsNameLength = 40;

// Why the service would refuse the name, or "" when it takes it.
[[nodiscard]] std::string AnalyticsNameProblem(std::string_view name);

}  // namespace vh::sim
