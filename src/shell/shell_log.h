#pragma once
// Small helpers for the shell's log lines and event names.
#include <string>

#include "platform/core/codec.h"

namespace vh {

// A stored float as the log lines print it: the shortest text that reads back as the same float
// ("0.2", "1", "1.2").
inline std::string LogNumber(float v) { return FormatFloat(v); }

// "Level_ " n " _Started" / " _Completed": the number has one space on each side.
inline std::string LevelEventName(int level, const char* what) {
  return "Level_ " + std::to_string(level) + " " + what;
}

}  // namespace vh
