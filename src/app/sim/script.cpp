/*
 * Turns scenario text into numbered lines of arguments. ParseScriptFile reads a whole file under a
 * size cap and hands it to ParseScriptText, which cuts it into lines and has SplitScriptLine break
 * up each one. No command is interpreted here, and bad input is reported as ScriptError with the
 * place in its message.
 */
#include "app/sim/script.h"

#include <fstream>
#include <sstream>

#include "platform/core/safe_file.h"
#include "platform/core/text.h"

namespace vh::sim {

std::vector<std::string> SplitScriptLine(const std::string& text, const std::string& where) {
  std::vector<std::string> out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    // A # opens a comment only where an argument would start, so a#b stays one argument.
    if (i >= n || text[i] == '#') break;
    std::string token;
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char c = text[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < n && (text[i] == '"' || text[i] == '\\')) c = text[i++];
        token += c;
      }
      if (!closed) throw ScriptError(where + ": unterminated quoted text");
      if (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
        throw ScriptError(where + ": quoted text must be followed by a space");
    } else {
      while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') token += text[i++];
    }
    // Reached for "" too, which gives an empty argument.
    out.push_back(std::move(token));
  }
  return out;
}

std::vector<ScriptLine> ParseScriptText(const std::string& text, const std::string& file) {
  std::vector<ScriptLine> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Counts blank and comment lines too, so Where() matches the file.
    ++number;
    if (raw.find('\0') != std::string::npos) throw ScriptError(file + ":" + std::to_string(number) + ": NUL byte");
    ScriptLine l{file, number, SplitScriptLine(raw, file + ":" + std::to_string(number))};
    if (!l.args.empty()) lines.push_back(std::move(l));
  }
  return lines;
}

std::vector<ScriptLine> ParseScriptFile(const std::filesystem::path& path, bool* recording) {
  std::error_code ec;
  // With ec a failed lookup returns false instead of throwing a filesystem error.
  if (!std::filesystem::is_regular_file(path, ec)) throw ScriptError(path.string() + ": script not found");
  // A long recording is a few MB; the cap keeps a wrong path (a device, a huge log) from filling memory.
  constexpr std::size_t kScriptCap = 64u << 20;  // bytes
  std::string text;
  std::string why;
  if (!ReadRegularFile(path, kScriptCap, text, why)) throw ScriptError(TextExcerpt(path.string()) + ": the script " + why);
  // The header starts with #, so parsing skips it as a comment.
  if (recording != nullptr) *recording = std::string_view(text).starts_with(kRecordingHeader);
  return ParseScriptText(text, path.string());
}

}  // namespace vh::sim
