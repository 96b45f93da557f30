#pragma once
// The autoplay bot: boots the real game headless, plays the levels in order as a player would (taps
// and holds on the level's own controls), retries a failed level, and reports what happened.
#include <string>
#include <vector>

#include "app/sim/runner.h"

namespace vh::sim {

struct AutoplayOptions {
  RunnerOptions runner;
  int levels = 15;  // how many levels to play
  int retries = 3;  // attempts of a level after a failure
};

struct LevelResult {
  int level = 0;
  std::string controller;  // the level's controller class, "" when the level has none yet
  std::string outcome;     // "won", "lost", "not built"
  int attempts = 0;
  double seconds = 0.0;  // game time spent in the level, over every attempt
};

// Plays and prints the report; returns the exit code (0: every level played was won; 1: a level was
// lost after its retries, or the game got stuck; a level not built yet ends the run with 0).
int RunAutoplay(const AutoplayOptions& options);

}  // namespace vh::sim
