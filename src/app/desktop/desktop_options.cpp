/*
 * Turns the command line into a DesktopOptions in two passes. The loop walks argv from left to
 * right and converts each value as it meets it, so a malformed number ends the parse at that
 * option. The checks after the loop look at the filled struct and refuse combinations that cannot
 * work together, which makes the order of the options irrelevant to them. A refusal is thrown as
 * std::invalid_argument, and main prints its text above the usage and exits with 2.
 */
#include "app/desktop/desktop_options.h"

#include <cerrno>
#include <filesystem>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace vh::desktop {

// The defaults quoted here repeat the initialisers in DesktopOptions (540x960, 60), so a change to
// one needs the same change in the other.
const char* const kDesktopUsage =
    "usage: hearts [--data-dir DIR] [--content DIR] [--start SCENE] [--seed N] [--fps-cap N] [--size WxH]\n"
    "              [--script FILE]... [--screenshot FILE [--at SECONDS] [--probe PATH]...]\n"
    "              [--measure SECONDS] [--cold-start] [--record FILE] [--mute] [--quiet] [--debug]\n"
    "\n"
    "  --data-dir DIR      progress store, log and SDK records (default ~/.local/share/velmora-hearts)\n"
    "  --content DIR       content folder (default: the built-in content)\n"
    "  --start SCENE       first scene (default: the first scene of the project)\n"
    "  --fps-cap N         at most N frames a second (0: no cap; default 60)\n"
    "  --size WxH          window size in points (default 540x960)\n"
    "  --script FILE       play a scenario script in the window (the runner's commands); repeatable\n"
    "  --screenshot FILE   render off-screen, write a PNG and exit: at --at SECONDS of game time,\n"
    "                      else when the scripts end; --probe PATH writes the object's rect in the\n"
    "                      picture to FILE.json\n"
    "  --measure SECONDS   run that long off-screen and print frame times and the cold start\n"
    "  --cold-start        open the window, quit right after the first frame is swapped and print the\n"
    "                      swap's wall-clock time (CLOCK_REALTIME), for timing the start from spawn\n"
    "  --record FILE       keep the play as a scenario script that hearts-sim replays to the same state\n"
    "  --mute              no audio device\n"
    "  --debug             open the debug overlay (F1 toggles it)\n"
    "\n"
    "keys: F1 debug overlay, F2 start or stop a recording into the data folder (starting one restarts the\n"
    "      game from its first scene), arrows or WASD the Horizontal and Vertical axes, F12 a screenshot\n"
    "      into the data folder; the mouse works as a finger (press, drag, release), touch screens as\n"
    "      themselves\n";

namespace {

double Number(const std::string& opt, const char* v, double lo, double hi) {
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so a value left by an earlier call
  // would reject a good number.
  errno = 0;
  double d = std::strtod(v, &end);
  // The whole text has to be the number: "12x" stops at the x, and an empty string has nothing to
  // read. "nan" and "inf" get through strtod and are caught by isfinite. Both bounds are
  // inclusive.
  if (!*v || *end || errno || !std::isfinite(d) || d < lo || d > hi)
    throw std::invalid_argument(opt + ": '" + v + "' is not a number between " + std::to_string(lo) + " and " +
                                std::to_string(hi));
  return d;
}

}  // namespace

DesktopOptions ParseDesktopOptions(int argc, char** argv) {
  DesktopOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves the loop's own index on, so the value is not read again as an option. It takes the
    // next argument as it stands, even one that begins with dashes.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    // Given twice, an option keeps its last value, except --script and --probe, which add to a
    // list. The seed's limit of 9e15 lies below 2^53, so each whole number up to it is exact as a
    // double. The casts to integer drop a fraction: a cap of 59.9 becomes 59.
    if (a == "--data-dir") o.dataDir = value();
    else if (a == "--content") o.contentDir = value();
    else if (a == "--start") o.startScene = value();
    else if (a == "--seed") o.seed = static_cast<std::uint64_t>(Number(a, value(), 0, 9e15));
    else if (a == "--fps-cap") o.fpsCap = static_cast<int>(Number(a, value(), 0, 1000));
    else if (a == "--size") {
      std::string v = value();
      auto x = v.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--size: expected WxH, found '" + v + "'");
      // For "720x1280" the x is at index 3, which gives "720" and "1280". The temporary strings
      // live until the end of the full expression, so the pointers stay valid while Number reads
      // them.
      o.windowSize = {static_cast<int>(Number(a, v.substr(0, x).c_str(), 90, 8192)),
                      static_cast<int>(Number(a, v.substr(x + 1).c_str(), 160, 8192))};
    } else if (a == "--script") o.scripts.emplace_back(value());
    else if (a == "--screenshot") o.screenshot = value();
    else if (a == "--at") o.at = Number(a, value(), 0, 1e6);
    else if (a == "--probe") o.probes.emplace_back(value());
    else if (a == "--measure") o.measure = Number(a, value(), 0.01, 1e5);
    else if (a == "--cold-start") o.coldStart = true;
    else if (a == "--record") o.record = value();
    else if (a == "--quiet") o.quiet = true;
    else if (a == "--mute") o.mute = true;
    else if (a == "--debug") o.debugOverlay = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else throw std::invalid_argument("unknown option " + a);
  }
  // This tests whether the option was given and not its value, so --at 0 counts as a moment.
  if (o.at && o.screenshot.empty()) throw std::invalid_argument("--at needs --screenshot");
  if (!o.probes.empty() && o.screenshot.empty()) throw std::invalid_argument("--probe needs --screenshot");
  if (o.measure && !o.screenshot.empty()) throw std::invalid_argument("--measure and --screenshot do not go together");
  if (o.coldStart && (o.offscreen() || !o.scripts.empty()))
    throw std::invalid_argument("--cold-start goes with none of --measure, --screenshot and --script");
  // Without a moment to take it, an off-screen run would never end.
  if (!o.screenshot.empty() && !o.at && o.scripts.empty())
    throw std::invalid_argument("--screenshot needs --at SECONDS or a --script to say when");
  // A bare file name has an empty parent and means the current folder, so it passes. The
  // error_code overload returns false instead of throwing, so a folder that cannot be examined is
  // refused here too, before the run starts.
  if (!o.screenshot.empty()) {
    std::filesystem::path folder = o.screenshot.parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
      throw std::invalid_argument("--screenshot: there is no folder '" + folder.string() + "'");
  }
  return o;
}

}  // namespace vh::desktop
