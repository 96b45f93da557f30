#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <iterator>

namespace vh {

// The binary value rounded half to even, as fmt does; -0, negative, huge and NaN times are left to
// the caller, which formats them the general way. A line's time costs a few integer steps instead of
// the formatter's exact-decimal path for a fixed precision.
char* detail::FormatLogTime(char* out, double t) {
  if (!(t >= 0.0 && t < 1e15) || std::signbit(t)) return nullptr;
  std::uint64_t q = 0;  // t * 1000, rounded half to even
  if (t > 0.0) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &t, sizeof bits);
    const auto biased = static_cast<int>(bits >> 52);  // the sign bit is clear
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) m |= std::uint64_t{1} << 52;               // t = m * 2^(biased - 1075) (1074 subnormal)
    const int shift = biased != 0 ? 1075 - biased : 1074;        // t * 1000 = m * 1000 / 2^shift, m < 2^53
    if (shift <= 0) {
      q = (m * 1000u) << -shift;  // below 1e15: no overflow
    } else if (shift < 64) {
      const std::uint64_t n = m * 1000u;  // below 2^63
      q = n >> shift;
      const std::uint64_t rest = n & ((std::uint64_t{1} << shift) - 1), half = std::uint64_t{1} << (shift - 1);
      if (rest > half || (rest == half && (q & 1u))) ++q;
    }  // else t * 1000 is below one half: 0
  }
  std::uint64_t whole = q / 1000u;
  const auto frac = static_cast<unsigned>(q % 1000u);
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + whole % 10u);
    whole /= 10u;
  } while (whole != 0);
  while (n > 0) *out++ = digits[--n];
  *out++ = '.';
  *out++ = static_cast<char>('0' + frac / 100u);
  *out++ = static_cast<char>('0' + frac / 10u % 10u);
  *out++ = static_cast<char>('0' + frac % 10u);
  return out;
}

namespace {
std::size_t TextBytesFor(std::size_t lines) { return std::max<std::size_t>(lines * LogSink::kTextBytesPerLine, 4096); }
}  // namespace

LogSink& LogSink::Get() {
  static LogSink sink;
  return sink;
}

// Buffers are left uninitialised, as make_unique_for_overwrite would (which the browser build's
// libc++ 13 lacks).
LogSink::LogSink() : buffer_(std::unique_ptr<char[]>(new char[kFileBufferBytes])) { SetCapacity(kDefaultCapacity); }

LogSink::~LogSink() { SetFile({}); }

void LogSink::Write(LogLevel level, std::string_view text) {
  double t = clock_ ? *clock_ : 0.0;
  if (echo_ && level >= echoLevel_) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "[%9.3f] %s%.*s\n", t, prefix, static_cast<int>(text.size()), text.data());
  }
  if (fd_ >= 0) {
    const char* tag = level == LogLevel::Error ? "E" : level == LogLevel::Warning ? "W" : "I";
    fmt::memory_buffer line;  // on the stack for ordinary lines: writing the file allocates nothing
    // "TIME TAG TEXT\n", the time as "{:.3f}" writes it.
    char time[32];
    if (const char* end = detail::FormatLogTime(time, t)) line.append(time, end);
    else fmt::format_to(fmt::appender(line), "{:.3f}", t);
    line.push_back(' ');
    line.append(std::string_view(tag));
    line.push_back(' ');
    line.append(text);
    line.push_back('\n');
    if (fileBytes_ > 0 && fileBytes_ + line.size() > fileLimit_ && !rotateFailed_) Rotate();
    if (fd_ >= 0) {
      WriteFile({line.data(), line.size()});
      fileBytes_ += line.size();
      // A warning or an error is on disk when the call returns: it may be the last line before a crash.
      if (level != LogLevel::Info) Flush();
    }
  }
  Keep(level, t, text);
}

// ---- memory -----------------------------------------------------------------------------------------

void LogSink::Keep(LogLevel level, double time, std::string_view text) {
  if (text.size() > textBytes_) GrowText(text.size());
  const std::size_t length = text.size();
  std::uint64_t at = textHead_;
  // A line's text is never split at the end of the area: it starts over at the beginning instead.
  if (at % textBytes_ + length > textBytes_) at += textBytes_ - at % textBytes_;
  // The oldest lines go while this text would overwrite theirs, or while every slot is in use.
  while (held_ > 0) {
    const Slot& oldest = SlotAt(next_ - held_);
    if (held_ < capacity_ && at + length <= oldest.offset + textBytes_) break;
    --held_;
  }
  if (length > 0) std::memcpy(text_.get() + at % textBytes_, text.data(), length);
  slots_[next_ % capacity_] = Slot{time, at, static_cast<std::uint32_t>(length), level};
  textHead_ = at + length;
  ++next_;
  ++held_;
}

void LogSink::SetCapacity(std::size_t lines) {
  lines = std::max<std::size_t>(lines, 1);
  // The newest `lines` held lines, laid out again in new slots and a new text area.
  auto oldSlots = std::move(slots_);
  auto oldText = std::move(text_);
  const std::size_t oldCapacity = capacity_, oldTextBytes = textBytes_;
  const std::size_t keep = std::min(held_, lines);
  const std::uint64_t end = next_;
  capacity_ = lines;
  textBytes_ = TextBytesFor(lines);
  slots_ = std::unique_ptr<Slot[]>(new Slot[capacity_]);
  text_ = std::unique_ptr<char[]>(new char[textBytes_]);
  textHead_ = 0;
  held_ = 0;
  for (next_ = end - keep; next_ < end;) {
    const Slot& s = oldSlots[next_ % oldCapacity];
    Keep(s.level, s.time, {oldText.get() + s.offset % oldTextBytes, s.length});
  }
}

void LogSink::GrowText(std::size_t atLeast) {
  auto oldText = std::move(text_);
  const std::size_t oldBytes = textBytes_;
  textBytes_ = std::max(atLeast, oldBytes * 2);
  text_ = std::unique_ptr<char[]>(new char[textBytes_]);
  // Every held line fits in an area at least twice the old one: copy them over in order.
  std::uint64_t at = 0;
  for (std::uint64_t i = next_ - held_; i < next_; ++i) {
    Slot& s = slots_[i % capacity_];
    if (s.length > 0) std::memcpy(text_.get() + at, oldText.get() + s.offset % oldBytes, s.length);
    s.offset = at;
    at += s.length;
  }
  textHead_ = at;
}

void LogSink::Clear() { held_ = 0; }

// ---- file -------------------------------------------------------------------------------------------

void LogSink::SetFileLimit(std::uintmax_t bytes) { fileLimit_ = std::max<std::uintmax_t>(bytes, 4096); }

void LogSink::SetFile(const std::filesystem::path& path) {
  if (fd_ >= 0) {
    Flush();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  buffered_ = 0;
  filePath_ = path;
  fileBytes_ = 0;
  rotateFailed_ = false;
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    FileFailed("cannot be opened");
    return;
  }
  struct stat st {};
  fileBytes_ = ::fstat(fd_, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
  if (fileBytes_ >= fileLimit_) Rotate();
}

namespace {

// Writes every byte, again after an interrupted call; false on an error or a file that takes none.
bool WriteAll(int fd, const char* p, std::size_t left) {
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void LogSink::WriteFile(std::string_view bytes) {
  if (buffered_ + bytes.size() > kFileBufferBytes) Flush();
  if (fd_ < 0) return;
  if (bytes.size() > kFileBufferBytes) {
    // Larger than the whole buffer: straight to the file, behind what was buffered before.
    if (!WriteAll(fd_, bytes.data(), bytes.size())) FileFailed("cannot be written");
    return;
  }
  std::memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
  buffered_ += bytes.size();
}

void LogSink::Flush() {
  if (fd_ < 0 || buffered_ == 0) return;
  const std::size_t bytes = buffered_;
  buffered_ = 0;
  if (!WriteAll(fd_, buffer_.get(), bytes)) FileFailed("cannot be written");
}

void LogSink::Rotate() {
  Flush();
  if (fd_ < 0) return;
  std::error_code ec;
  std::filesystem::path old = filePath_;
  old += ".1";
  std::filesystem::rename(filePath_, old, ec);
  if (ec) {
    // The live file stays as it is (nothing it holds is lost) and keeps growing; said once.
    rotateFailed_ = true;
    std::fprintf(stderr, "warning: the log file %s cannot be moved to %s (%s); further lines go on to it past its limit\n",
                 filePath_.string().c_str(), old.string().c_str(), ec.message().c_str());
    return;
  }
  ::close(fd_);
  fd_ = ::open(filePath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  fileBytes_ = 0;
  if (fd_ < 0) FileFailed("cannot be opened");
}

void LogSink::FileFailed(const char* what) {
  // Once, on stderr (the log itself is what failed); the lines go on to memory and the echo.
  std::fprintf(stderr, "warning: the log file %s %s; further lines are not written to it\n", filePath_.string().c_str(),
               what);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffered_ = 0;
}

}  // namespace vh
