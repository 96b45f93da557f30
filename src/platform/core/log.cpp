#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace vh {

LogSink& LogSink::Get() {
  static LogSink sink;
  return sink;
}

void LogSink::Write(LogLevel level, std::string_view text) {
  double t = clock_ ? *clock_ : 0.0;
  if (echo_ && level >= echoLevel_) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "[%9.3f] %s%.*s\n", t, prefix, static_cast<int>(text.size()), text.data());
  }
  if (file_.is_open()) {
    const char* tag = level == LogLevel::Error ? "E" : level == LogLevel::Warning ? "W" : "I";
    fmt::memory_buffer line;  // on the stack for ordinary lines: writing the file allocates nothing
    fmt::format_to(std::back_inserter(line), "{:.3f} {} {}\n", t, tag, text);
    if (fileBytes_ > 0 && fileBytes_ + line.size() > fileLimit_) Rotate();
    if (file_.is_open()) {
      file_.write(line.data(), static_cast<std::streamsize>(line.size()));
      file_.flush();
      fileBytes_ += line.size();
      if (!file_) FileFailed("cannot be written");
    }
  }
  if (ring_.size() < capacity_ && held_ == ring_.size()) {
    ring_.push_back(LogLine{level, t, std::string(text)});
  } else {
    LogLine& slot = Slot(next_);
    slot.level = level;
    slot.time = t;
    slot.text.assign(text);  // keeps the slot's storage when the text fits
  }
  ++next_;
  held_ = std::min(held_ + 1, ring_.size());
}

void LogSink::SetCapacity(std::size_t lines) {
  lines = std::max<std::size_t>(lines, 1);
  // The newest `lines` held lines, in order, at the front of a new ring that grows from there.
  std::size_t keep = std::min(held_, lines);
  std::vector<LogLine> ring;
  ring.reserve(keep);
  for (std::uint64_t i = next_ - keep; i < next_; ++i) ring.push_back(std::move(Slot(i)));
  ring_ = std::move(ring);
  base_ = next_ - keep;
  held_ = keep;
  capacity_ = lines;
}

void LogSink::SetFileLimit(std::uintmax_t bytes) { fileLimit_ = std::max<std::uintmax_t>(bytes, 4096); }

void LogSink::SetFile(const std::filesystem::path& path) {
  if (file_.is_open()) file_.close();
  filePath_ = path;
  fileBytes_ = 0;
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  filePath_ = path;
  file_.open(path, std::ios::app);
  if (!file_.is_open()) {
    FileFailed("cannot be opened");
    return;
  }
  auto size = std::filesystem::file_size(path, ec);
  fileBytes_ = ec ? 0 : size;
  if (fileBytes_ >= fileLimit_) Rotate();
}

void LogSink::Rotate() {
  file_.close();
  std::error_code ec;
  std::filesystem::path old = filePath_;
  old += ".1";
  std::filesystem::rename(filePath_, old, ec);
  file_.open(filePath_, std::ios::trunc);
  fileBytes_ = 0;
  if (!file_.is_open()) FileFailed("cannot be opened");
}

void LogSink::FileFailed(const char* what) {
  // Once, on stderr (the log itself is what failed); the lines go on to memory and the echo.
  std::fprintf(stderr, "warning: the log file %s %s; further lines are not written to it\n", filePath_.string().c_str(),
               what);
  file_.close();
}

void LogSink::Clear() {
  ring_.clear();
  held_ = 0;
  base_ = next_;
}

}  // namespace vh
