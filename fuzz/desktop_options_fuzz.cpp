// Fuzzes the desktop's command line: the input's NUL-separated words are the arguments; a bad
// command line is an invalid_argument naming the option, never a crash.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/desktop/desktop_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words{"hearts"};
  std::size_t start = 0;
  for (std::size_t i = 0; i <= input.size(); ++i)
    if (i == input.size() || input[i] == '\0') {
      words.push_back(input.substr(start, i - start));
      start = i + 1;
    }
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  try {
    auto o = vh::desktop::ParseDesktopOptions(static_cast<int>(words.size()), argv.data());
    if (o.fpsCap < 0 || o.windowSize.x <= 0 || o.windowSize.y <= 0) __builtin_trap();
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
