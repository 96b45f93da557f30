/*
 * Converts the stored text of a config value to a boolean, integer or double on each read, and
 * names the update errors. No conversion reports a failure: text that does not fit yields false or
 * 0, which a caller cannot tell from a real false or 0 by the result alone.
 */
#include "platform/sdk/firebase_remote_config.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace vh::sdk {
namespace {

// The casts matter because std::tolower is undefined for negative char values, which non-ASCII
// bytes can be.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Returns a view into the caller's characters, so it must not outlive them.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

bool ConfigValue::BooleanValue() const {
  // The service's own rule: a fixed set of "true" spellings; anything else, "" included, is false.
  for (std::string_view t : {"1", "true", "t", "yes", "y", "on"})
    if (EqualsIgnoreCase(data_, t)) return true;
  return false;
}

std::int64_t ConfigValue::LongValue() const {
  std::string_view s = data_;
  // std::from_chars takes a minus sign but no plus, so "+12" is cut to "12" first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used: "12abc" stops at "a" and gives 0, as does a number beyond 64
  // bits.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return 0;
  return v;
}

double ConfigValue::DoubleValue() const {
  // The copy gives strtod the terminating null that a view lacks.
  std::string text(Trim(data_));
  if (text.empty()) return 0.0;
  // strtod also takes hexadecimal floats; the service reads decimal numbers only.
  if (text.find_first_of("xX") != std::string::npos) return 0.0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() ? v : 0.0;
}

std::string_view ToString(RemoteConfigError error) {
  static constexpr std::array<std::string_view, 6> kNames = {"None",
                                                             "Unknown",
                                                             "ConfigUpdateStreamError",
                                                             "ConfigUpdateMessageInvalid",
                                                             "ConfigUpdateNotFetched",
                                                             "ConfigUpdateUnavailable"};
  auto i = static_cast<std::size_t>(error);
  return i < kNames.size() ? kNames[i] : "Unknown";
}

}  // namespace vh::sdk
