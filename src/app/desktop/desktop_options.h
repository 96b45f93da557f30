#pragma once
// hearts' command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace vh::desktop {

struct DesktopOptions {
  std::filesystem::path dataDir;     // empty: the user's data folder
  std::filesystem::path contentDir;  // empty: the built-in content
  std::string startScene;            // empty: the first scene of the project
  std::uint64_t seed = 1;
  int fpsCap = 60;                   // frames per second at most; 0: uncapped
  glm::ivec2 windowSize{540, 960};   // window points
  std::vector<std::filesystem::path> scripts;  // scenario scripts played in the window
  std::filesystem::path screenshot;  // write the picture here and exit
  std::optional<double> at;          // s of game time for the screenshot (default: once the scripts end)
  std::vector<std::string> probes;   // object paths whose picture rects go next to the screenshot
  std::optional<double> measure;     // s of game time to run off-screen, then print frame times
  bool coldStart = false;            // quit after the first swapped frame and say when it was swapped
  std::filesystem::path record;      // keep the play as a scenario script here (session_recorder.h)
  bool quiet = false;                // no log lines on stderr
  bool mute = false;                 // no audio device
  bool debugOverlay = false;         // start with the debug overlay open
  bool help = false;

  // Off-screen: a hidden window and a fixed frame time, as fast as the machine goes.
  [[nodiscard]] bool offscreen() const { return !screenshot.empty() || measure.has_value(); }
};

// Throws std::invalid_argument with a message naming the option.
DesktopOptions ParseDesktopOptions(int argc, char** argv);
extern const char* const kDesktopUsage;

}  // namespace vh::desktop
