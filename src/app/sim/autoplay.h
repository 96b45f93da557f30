#pragma once
// The autoplay bot: boots the real game headless and plays the whole game as a player would: every
// regular level in order on its own controls (holds, taps, steering, dragging; never by calling the
// win), each level that can be failed failed once on purpose and then retried, each date level
// when its date comes due (the date accepted once and declined once), a girl bought in the menu
// once the cash allows. It prints a line a level and a summary.
#include <string>
#include <vector>

#include "app/sim/runner.h"

namespace vh::sim {

struct AutoplayOptions {
  RunnerOptions runner;
  int levels = 15;  // how many regular levels to play (a date played on the way does not count)
  int retries = 3;  // attempts of a level after the failures meant to happen
  // Looks at the screen every few frames of the whole play for texts that cross other UI or read
  // badly (text_layout_check.h), lists each problem once with where it was first met, and fails
  // the run when there is any.
  bool checkText = false;
};

struct LevelResult {
  std::string root;        // "Level3", "Date0/KissLevel", ...
  std::string controller;  // the level's controller class, "" when the level has none
  std::string outcome;     // "won", "lost", "stuck", "not built"
  int attempts = 0;
  bool failedOnPurpose = false;  // the first attempt was played to lose, and lost
  double seconds = 0.0;          // game time spent in the level, over every attempt
};

// Plays and prints the report; returns the exit code: 0 when every level played was won, 1 when a
// level was lost after its retries, got stuck or has no controller a bot knows.
int RunAutoplay(const AutoplayOptions& options);

}  // namespace vh::sim
