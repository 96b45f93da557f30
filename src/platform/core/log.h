#pragma once
// The debug log: plain text lines, kept in memory for the scenario runner and echoed to stderr and to
// a file in the data directory. Game code writes through Debug::Log and friends.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace vh {

enum class LogLevel : std::uint8_t { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  double time;  // s of game time when written
  std::string text;
};

// Process-wide log. Lines are numbered from 0 in the order written; the memory sink keeps the most
// recent `capacity` lines so that a long autoplay run does not grow without bound.
class LogSink {
 public:
  static LogSink& Get();

  void Write(LogLevel level, std::string_view text);

  // Index of the next line to be written; a runner "mark" remembers this.
  [[nodiscard]] std::uint64_t NextIndex() const { return first_ + lines_.size(); }
  // Lines with index >= from that are still held in memory.
  template <class F>
  void ForEachSince(std::uint64_t from, F&& f) const {
    std::uint64_t start = from < first_ ? first_ : from;
    for (std::uint64_t i = start; i < NextIndex(); ++i) f(lines_[i - first_]);
  }
  [[nodiscard]] const std::deque<LogLine>& Lines() const { return lines_; }

  void SetEchoToStderr(bool on) { echo_ = on; }
  void SetMinimumEchoLevel(LogLevel level) { echoLevel_ = level; }
  // Opens (appending) the log file; an empty path closes it. A file that cannot be opened or written
  // is reported once on stderr and closed; the lines go on to memory (and the echo).
  void SetFile(const std::filesystem::path& path);
  void SetClock(const double* seconds) { clock_ = seconds; }
  void SetCapacity(std::size_t lines) { capacity_ = lines; }
  void Clear();

 private:
  std::deque<LogLine> lines_;
  std::uint64_t first_ = 0;
  std::size_t capacity_ = 200000;
  bool echo_ = true;
  LogLevel echoLevel_ = LogLevel::Info;
  void FileFailed(const char* what);
  std::ofstream file_;
  std::filesystem::path filePath_;
  const double* clock_ = nullptr;
};

// The engine-style logging calls game code uses.
struct Debug {
  static void Log(std::string_view text) { LogSink::Get().Write(LogLevel::Info, text); }
  static void LogWarning(std::string_view text) { LogSink::Get().Write(LogLevel::Warning, text); }
  static void LogError(std::string_view text) { LogSink::Get().Write(LogLevel::Error, text); }

  template <class... A>
  static void Logf(fmt::format_string<A...> f, A&&... a) {
    Log(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void LogWarningf(fmt::format_string<A...> f, A&&... a) {
    LogWarning(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void LogErrorf(fmt::format_string<A...> f, A&&... a) {
    LogError(fmt::format(f, std::forward<A>(a)...));
  }
};

}  // namespace vh
