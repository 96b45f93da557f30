#pragma once
// Reading a text file of ad-unit ids, one a line: the rule every unit's AssignIds and the content
// tool (hearts-sim --import-ids) share. A line is kept when, trimmed of white space at both ends, it
// is a 16-character MAX id or a 38-character AdMob id containing "ca-app-pub"; every other line is
// skipped.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vh::VelmoraPlugin {

struct AdIdLine {
  std::string asRead;   // the line as it stands in the file
  std::string trimmed;  // the id
  std::size_t line = 0;  // 1-based line number in the file
};

// Largest id file read (a few thousand ids take a few hundred KB).
inline constexpr std::size_t kAdIdFileCap = 1u << 20;  // bytes

[[nodiscard]] std::vector<AdIdLine> ParseAdIdLines(std::string_view text);

}  // namespace vh::VelmoraPlugin
