#include "platform/core/log.h"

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
    file_.write(line.data(), static_cast<std::streamsize>(line.size()));
    file_.flush();
    if (!file_) FileFailed("cannot be written");
  }
  lines_.push_back(LogLine{level, t, std::string(text)});
  while (lines_.size() > capacity_) {
    lines_.pop_front();
    ++first_;
  }
}

void LogSink::SetFile(const std::filesystem::path& path) {
  if (file_.is_open()) file_.close();
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  filePath_ = path;
  file_.open(path, std::ios::app);
  if (!file_.is_open()) FileFailed("cannot be opened");
}

void LogSink::FileFailed(const char* what) {
  // Once, on stderr (the log itself is what failed); the lines go on to memory and the echo.
  std::fprintf(stderr, "warning: the log file %s %s; further lines are not written to it\n", filePath_.string().c_str(),
               what);
  file_.close();
}

void LogSink::Clear() {
  first_ += lines_.size();
  lines_.clear();
}

}  // namespace vh
