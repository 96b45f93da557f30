#pragma once
// The folder a store fuzz target works in: made once per process, in memory where the machine has
// it (every open and close of a store syncs the file), with the log silenced and kept short; each
// input starts from it empty.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/log.h"

namespace vh::fuzz {

inline std::filesystem::path StoreFuzzDir(const char* prefix) {
  LogSink::Get().SetEchoToStderr(false);
  LogSink::Get().SetCapacity(100);
  std::error_code ec;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  std::string tmpl = (base / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(tmpl.data()) == nullptr) __builtin_trap();
  return tmpl;
}

inline void EmptyDir(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
}

}  // namespace vh::fuzz
