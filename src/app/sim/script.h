#pragma once
// Scenario scripts: one command a line, '#' starts a comment, text with spaces in double quotes
// (\" and \\ escape inside quotes).
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vh::sim {

struct ScriptLine {
  std::string file;
  int line = 0;
  std::vector<std::string> args;  // args[0] is the command
  [[nodiscard]] std::string Where() const { return file + ":" + std::to_string(line); }
};

// A bad script, option or content: the runner exits 2.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// An expectation that did not hold: the runner exits 1.
class ExpectationFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<std::string> SplitScriptLine(const std::string& text, const std::string& where);
std::vector<ScriptLine> ParseScriptText(const std::string& text, const std::string& file);
// `recording`, when given, tells whether the file is a play recorded in the window (its first line
// is kRecordingHeader).
std::vector<ScriptLine> ParseScriptFile(const std::filesystem::path& path, bool* recording = nullptr);

// The first line of every play the desktop records; a recording ends with its expect-digest.
inline constexpr std::string_view kRecordingHeader = "# A play recorded in the window by hearts; replay it with: hearts-sim FILE";

}  // namespace vh::sim
