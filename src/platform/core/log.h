#pragma once
// The debug log: plain text lines, kept in memory for the scenario runner and echoed to stderr and to
// a file in the data directory. Game code writes through Debug::Log and friends.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace vh {

enum class LogLevel : std::uint8_t { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  double time;  // s of game time when written
  std::string text;
};

// Process-wide log. Lines are numbered from 0 in the order written. The memory sink is a ring of the
// most recent `capacity` lines (what "mark" windows and expectations read); the file sink is capped
// at `fileLimit` bytes, when the file moves to FILE.1 (replacing the older one) and a new one starts.
// In steady state neither allocates: a ring slot reuses its text's storage, and a file line is
// formatted on the stack.
class LogSink {
 public:
  static constexpr std::size_t kDefaultCapacity = 100000;           // lines
  static constexpr std::uintmax_t kDefaultFileLimit = 16u << 20;     // bytes

  static LogSink& Get();

  void Write(LogLevel level, std::string_view text);

  // Index of the next line to be written; a runner "mark" remembers this.
  [[nodiscard]] std::uint64_t NextIndex() const { return next_; }
  // Index of the oldest line still held in memory.
  [[nodiscard]] std::uint64_t FirstIndex() const { return next_ - held_; }
  // Lines with index >= from that are still held in memory, oldest first.
  template <class F>
  void ForEachSince(std::uint64_t from, F&& f) const {
    for (std::uint64_t i = from < FirstIndex() ? FirstIndex() : from; i < next_; ++i) f(At(i));
  }
  // The held line with this index (FirstIndex() <= index < NextIndex()).
  [[nodiscard]] const LogLine& At(std::uint64_t index) const { return ring_[(index - base_) % ring_.size()]; }

  void SetEchoToStderr(bool on) { echo_ = on; }
  void SetMinimumEchoLevel(LogLevel level) { echoLevel_ = level; }
  // Opens (appending) the log file; an empty path closes it. A file that cannot be opened or written
  // is reported once on stderr and closed; the lines go on to memory (and the echo).
  void SetFile(const std::filesystem::path& path);
  void SetClock(const double* seconds) { clock_ = seconds; }
  // Lines kept in memory (at least 1); the oldest go first when it shrinks.
  void SetCapacity(std::size_t lines);
  [[nodiscard]] std::size_t capacity() const { return capacity_; }
  // Bytes the file may reach before it rotates (at least 4096).
  void SetFileLimit(std::uintmax_t bytes);
  void Clear();

 private:
  void Rotate();
  LogLine& Slot(std::uint64_t index) { return ring_[(index - base_) % ring_.size()]; }

  std::vector<LogLine> ring_;  // grows up to capacity_, then slots are reused in turn
  std::uint64_t next_ = 0;     // index of the next line
  std::size_t held_ = 0;       // lines held (<= ring_.size())
  std::uint64_t base_ = 0;     // line index of ring_[0] when the ring last started to grow
  std::size_t capacity_ = kDefaultCapacity;
  bool echo_ = true;
  LogLevel echoLevel_ = LogLevel::Info;
  void FileFailed(const char* what);
  std::ofstream file_;
  std::filesystem::path filePath_;
  std::uintmax_t fileBytes_ = 0;
  std::uintmax_t fileLimit_ = kDefaultFileLimit;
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
