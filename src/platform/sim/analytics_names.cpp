/*
 * Tests a name against the rules one after another and returns at the first that is broken, so a
 * name that breaks several gets only the earliest reason.
 */
#include "platform/sim/analytics_names.h"

#include <array>
#include <cctype>

namespace vh::sim {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

std::string AnalyticsNameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > kMaxAnalyticsNameLength)
    return "longer than " + std::to_string(kMaxAnalyticsNameLength) + " characters (" + std::to_string(name.size()) + ")";
  if (!IsLetter(name.front())) return "it does not start with a letter";
  for (char c : name)
    if (!IsNameChar(c))
      return c == ' ' ? std::string("it contains a space") : "it contains '" + std::string(1, c) + "'";
  static constexpr std::array<std::string_view, 3> kReserved = {"firebase_", "google_", "ga_"};
  // substr stops at the end of a short name, so "ga" passes while "ga_x" is refused. Case counts:
  // "Firebase_x" does not match "firebase_".
  for (std::string_view prefix : kReserved)
    if (name.substr(0, prefix.size()) == prefix) return "the prefix \"" + std::string(prefix) + "\" is reserved";
  return "";
}

}  // namespace vh::sim
