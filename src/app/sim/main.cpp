// hearts-sim: the headless scenario runner.
//   exit 0: every expectation held; 1: an expectation failed; 2: bad script, option or content.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <fmt/format.h>

#include "app/examples/example_components.h"
#include "app/sim/autoplay.h"
#include "app/sim/import_ids.h"
#include "app/sim/runner.h"
#include "platform/core/text.h"

namespace {

const char* kUsage =
    "usage: hearts-sim [--data-dir DIR] [--content DIR] [--start SCENE] [--fps N] [--seed N] [--json FILE]\n"
    "                  [--quiet] SCRIPT...\n"
    "       hearts-sim --demo [--data-dir DIR]\n"
    "       hearts-sim --autoplay [--data-dir DIR] [--levels N] [--check-text]\n"
    "       hearts-sim --import-ids FILE UNIT_OBJECT [--content DIR]   # an ad unit's ids from a text file\n";

// A fresh install played from the boot scene through the first two levels, printed as it goes: what
// scripts/run shows on a machine without a display.
const char* kDemo = R"(# hearts-sim demo
until-scene MainMenu 20
print store
tap Canvas/PlayButton
until-scene Gameplay 10
frames 1
tap Level0/Canvas/StartButton
press Level0/Canvas/HoldButton
wait 3
print KissController.percentage
wait 7
print store
tap Canvas/LevelCompletePanel/Next
wait 6
frames 1
call BoyHangKiss.OnTAP
wait 3.2
call BoyHangKiss.UnTap
print BoyHangKiss.percentage
wait 7
print store
print events
)";

// A whole number from min to max: "4294967356" is refused, not taken modulo 2^32.
long long ParseInt(const std::string& opt, const char* v, long long min, long long max) {
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE from
  // earlier would refuse a good number.
  errno = 0;
  long long n = std::strtoll(v, &end, 10);
  // An empty text parses as 0 with end already at the terminator, so it is tested apart; *end
  // catches trailing characters, as in "12x".
  if (!*v || *end || errno == ERANGE || n < min || n > max)
    throw vh::sim::ScriptError(fmt::format("{}: '{}' is not a number from {} to {}", opt, vh::TextExcerpt(v), min, max));
  return n;
}

}  // namespace

// Reads the whole command line before acting, then runs one mode and turns its outcome into the
// exit code. Failures travel as exceptions to the handlers at the bottom.
int main(int argc, char** argv) {
  using namespace vh::sim;
  // The test content's own components (tests/content/examples): the runner plays that content, the
  // shipped game does not register them.
  vh::RegisterExampleTypes();
  RunnerOptions o;
  bool demo = false, autoplay = false, checkText = false;
  int levels = 15;
  std::vector<std::string> importIds;  // FILE, UNIT_OBJECT
  try {
    for (int i = 1; i < argc; ++i) {
      std::string a = argv[i];
      // Takes the next argument whatever it looks like and moves i past it, so "--json --quiet"
      // names a report file "--quiet" and does not silence the run.
      auto value = [&]() -> const char* {
        if (i + 1 >= argc) throw ScriptError(a + " needs a value");
        return argv[++i];
      };
      if (a == "--data-dir") o.dataDir = value();
      else if (a == "--content") o.contentDir = value();
      else if (a == "--start") o.startScene = value();
      else if (a == "--fps") o.fps = static_cast<int>(ParseInt(a, value(), 1, 10000));
      else if (a == "--seed") {
        o.seed = static_cast<std::uint64_t>(ParseInt(a, value(), 0, 9000000000000000LL));
        // Recorded apart from the value so that "--seed 0" also counts as given; ApplyHeader then
        // leaves it alone when a script has its own seed line.
        o.seedGiven = true;
      } else if (a == "--json") o.jsonReport = value();
      else if (a == "--quiet") o.quiet = true;
      else if (a == "--demo") demo = true;
      else if (a == "--autoplay") autoplay = true;
      else if (a == "--levels") levels = static_cast<int>(ParseInt(a, value(), 1, 1000));
      else if (a == "--check-text") checkText = true;
      else if (a == "--import-ids") {
        // Each value() call advances i, so FILE lands at index 0 and UNIT_OBJECT at index 1. A
        // repeated option appends further pairs, and the first pair is the one used.
        importIds.push_back(value());
        importIds.push_back(value());
      }
      else if (a == "--help" || a == "-h") {
        std::cout << kUsage;
        return 0;
      } else if (a.size() > 1 && a[0] == '-') {
        // A lone "-" has size 1, fails this branch's test and is taken as a script path.
        throw ScriptError("unknown option " + vh::TextExcerpt(a));
      } else {
        o.scripts.emplace_back(a);
      }
    }
    // The order of these tests is the precedence when several modes are given: import, then
    // autoplay, then demo, then scripts.
    if (!importIds.empty()) return RunImportIds(o.contentDir, importIds[0], importIds[1]);
    if (autoplay) {
      if (levels < 1 || levels > 1000) throw ScriptError("--levels must be between 1 and 1000");
      AutoplayOptions a;
      a.runner = o;
      a.runner.quiet = true;
      a.levels = levels;
      a.checkText = checkText;
      return RunAutoplay(a);
    }
    if (demo) {
      ScenarioRunner runner(o);
      // RunText starts the game itself. A failed expectation leaves by exception, so the closing
      // line below is printed only when the demo ran to its end.
      runner.RunText(kDemo, "demo");
      std::cout << "demo finished in scene " << runner.runtime().sceneName() << "\n";
      return 0;
    }
    if (o.scripts.empty()) throw ScriptError("no script given");
    ScenarioRunner runner(o);
    runner.Run();
    return 0;
  } catch (const ExpectationFailed& e) {
    std::fprintf(stderr, "hearts-sim: FAILED %s\n", vh::MessageText(e.what()).c_str());
    return 1;
  } catch (const ScriptError& e) {
    // strncmp gives 0 on a match, so the usage text follows only messages whose first 14
    // characters are "unknown option"; other script errors print alone.
    std::fprintf(stderr, "hearts-sim: %s\n%s", vh::MessageText(e.what()).c_str(),
                 std::strncmp(e.what(), "unknown option", 14) ? "" : kUsage);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hearts-sim: error: %s\n", vh::MessageText(e.what()).c_str());
    return 2;
  }
}
