#pragma once
// The debug log: plain text lines, kept in memory for the scenario runner and echoed to stderr and to
// a file in the data directory. Game code writes through Debug::Log and friends.
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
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

namespace detail {
// A file line's time: t with three decimals exactly as fmt's "{:.3f}" writes it, for 0 <= t < 1e15,
// into out (at least 20 bytes); returns the end, or nullptr for any other t.
char* FormatLogTime(char* out, double t);
}  // namespace detail

// Process-wide log. Lines are numbered from 0 in the order written.
//
// The memory sink is a ring of the most recent `capacity` lines (what "mark" windows and expectations
// read): fixed slots and one text area of kTextBytesPerLine a line, both made when the capacity is
// set, so writing a line never allocates. A line longer than the text area grows it (once).
//
// The file sink is buffered: lines collect in a fixed buffer that goes to the file at the end of a
// frame that wrote (Runtime::Step calls Flush), at once on a warning or an error, on pause and quit,
// when the buffer fills and when the file is closed. A crash loses at most the lines of the frame it
// happened in. The file is capped at `fileLimit` bytes, when it moves to FILE.1 (replacing the older
// one) and a new one starts; where the move fails, the lines go on to the same file and a warning
// says so once.
class LogSink {
 public:
  static constexpr std::size_t kDefaultCapacity = 100000;        // lines
  static constexpr std::uintmax_t kDefaultFileLimit = 16u << 20;  // bytes
  static constexpr std::size_t kTextBytesPerLine = 128;          // bytes of text area a line of capacity
  static constexpr std::size_t kFileBufferBytes = 64u << 10;     // bytes

  static LogSink& Get();
  ~LogSink();
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;

  void Write(LogLevel level, std::string_view text);

  // Index of the next line to be written; a runner "mark" remembers this.
  [[nodiscard]] std::uint64_t NextIndex() const { return next_; }
  // Index of the oldest line still held in memory.
  [[nodiscard]] std::uint64_t FirstIndex() const { return next_ - held_; }
  // Lines with index >= from that are still held in memory, oldest first. The line passed is reused
  // from call to call: copy what must outlive it.
  template <class F>
  void ForEachSince(std::uint64_t from, F&& f) const {
    LogLine line{LogLevel::Info, 0.0, {}};
    for (std::uint64_t i = from < FirstIndex() ? FirstIndex() : from; i < next_; ++i) {
      const Slot& s = SlotAt(i);
      line.level = s.level;
      line.time = s.time;
      line.text.assign(TextOf(s));
      f(static_cast<const LogLine&>(line));
    }
  }
  // The held line with this index (FirstIndex() <= index < NextIndex()).
  [[nodiscard]] LogLine At(std::uint64_t index) const {
    const Slot& s = SlotAt(index);
    return LogLine{s.level, s.time, std::string(TextOf(s))};
  }
  // Its text only, without a copy; valid until the next Write.
  [[nodiscard]] std::string_view TextAt(std::uint64_t index) const { return TextOf(SlotAt(index)); }

  void SetEchoToStderr(bool on) { echo_ = on; }
  void SetMinimumEchoLevel(LogLevel level) { echoLevel_ = level; }
  // Opens (appending) the log file; an empty path closes it. A file that cannot be opened or written
  // is reported once on stderr and closed; the lines go on to memory (and the echo).
  void SetFile(const std::filesystem::path& path);
  void SetClock(const double* seconds) { clock_ = seconds; }
  // Writes what the file buffer holds; nothing when it is empty.
  void Flush();
  // Lines kept in memory (at least 1); the oldest go first when it shrinks.
  void SetCapacity(std::size_t lines);
  [[nodiscard]] std::size_t capacity() const { return capacity_; }
  // Bytes the file may reach before it rotates (at least 4096).
  void SetFileLimit(std::uintmax_t bytes);
  void Clear();

 private:
  LogSink();
  // A held line: its text lives in text_ at offset % textBytes_ (offsets only grow).
  struct Slot {
    double time;           // s
    std::uint64_t offset;  // bytes written to the text area before this line's text
    std::uint32_t length;  // bytes
    LogLevel level;
  };
  [[nodiscard]] const Slot& SlotAt(std::uint64_t index) const { return slots_[index % capacity_]; }
  [[nodiscard]] std::string_view TextOf(const Slot& s) const {
    return {text_.get() + s.offset % textBytes_, s.length};
  }
  void Keep(LogLevel level, double time, std::string_view text);
  void GrowText(std::size_t atLeast);
  void WriteFile(std::string_view bytes);
  void Rotate();
  void FileFailed(const char* what);

  std::unique_ptr<Slot[]> slots_;  // capacity_ slots; line i in slots_[i % capacity_]
  std::unique_ptr<char[]> text_;   // textBytes_ bytes, used as a ring
  std::size_t capacity_ = 0;       // lines
  std::size_t textBytes_ = 0;      // bytes
  std::uint64_t textHead_ = 0;     // offset where the next line's text goes
  std::uint64_t next_ = 0;         // index of the next line
  std::size_t held_ = 0;           // lines held (<= capacity_)
  bool echo_ = true;
  LogLevel echoLevel_ = LogLevel::Info;

  int fd_ = -1;  // the log file, or -1
  std::filesystem::path filePath_;
  std::uintmax_t fileBytes_ = 0;  // bytes in the file, the buffered ones included
  std::uintmax_t fileLimit_ = kDefaultFileLimit;
  bool rotateFailed_ = false;  // the move aside failed once: this file grows past its limit
  std::unique_ptr<char[]> buffer_;  // kFileBufferBytes
  std::size_t buffered_ = 0;        // bytes
  const double* clock_ = nullptr;
};

// The engine-style logging calls game code uses.
struct Debug {
  static void Log(std::string_view text) { LogSink::Get().Write(LogLevel::Info, text); }
  static void LogWarning(std::string_view text) { LogSink::Get().Write(LogLevel::Warning, text); }
  static void LogError(std::string_view text) { LogSink::Get().Write(LogLevel::Error, text); }

  // Formatted on the stack (up to 500 bytes), so that a formatted line allocates nothing.
  template <class... A>
  static void Logf(fmt::format_string<A...> f, A&&... a) {
    Formatted(LogLevel::Info, f, std::forward<A>(a)...);
  }
  template <class... A>
  static void LogWarningf(fmt::format_string<A...> f, A&&... a) {
    Formatted(LogLevel::Warning, f, std::forward<A>(a)...);
  }
  template <class... A>
  static void LogErrorf(fmt::format_string<A...> f, A&&... a) {
    Formatted(LogLevel::Error, f, std::forward<A>(a)...);
  }

 private:
  template <class... A>
  static void Formatted(LogLevel level, fmt::format_string<A...> f, A&&... a) {
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), f, std::forward<A>(a)...);
    LogSink::Get().Write(level, std::string_view(line.data(), line.size()));
  }
};

}  // namespace vh
