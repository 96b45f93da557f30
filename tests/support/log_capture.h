#pragma once
// The debug log's lines written since a mark: construction, or the last Mark(). Tests read only
// their own window, never what earlier tests in the process logged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace vh::test {

class LogCapture {
 public:
  LogCapture() : mark_(LogSink::Get().NextIndex()) {}

  // Starts the window again from the next line.
  void Mark() { mark_ = LogSink::Get().NextIndex(); }

  [[nodiscard]] std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    LogSink::Get().ForEachSince(mark_, [&](const LogLine& l) { out.push_back(l.text); });
    return out;
  }
  [[nodiscard]] std::vector<std::string> Lines(LogLevel level) const {
    std::vector<std::string> out;
    LogSink::Get().ForEachSince(mark_, [&](const LogLine& l) {
      if (l.level == level) out.push_back(l.text);
    });
    return out;
  }
  // Lines containing text.
  [[nodiscard]] std::size_t Count(std::string_view text) const {
    std::size_t n = 0;
    LogSink::Get().ForEachSince(mark_, [&](const LogLine& l) { n += l.text.find(text) != std::string::npos; });
    return n;
  }
  // Lines of that level containing text.
  [[nodiscard]] std::size_t Count(LogLevel level, std::string_view text) const {
    std::size_t n = 0;
    LogSink::Get().ForEachSince(mark_, [&](const LogLine& l) {
      n += l.level == level && l.text.find(text) != std::string::npos;
    });
    return n;
  }
  // Whether one line of that level contains every part.
  [[nodiscard]] bool Any(LogLevel level, const std::vector<std::string>& parts) const {
    for (const std::string& line : Lines(level)) {
      bool all = true;
      for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

 private:
  std::uint64_t mark_;
};

}  // namespace vh::test
