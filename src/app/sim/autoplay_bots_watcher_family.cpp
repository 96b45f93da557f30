#include <set>

#include "app/sim/autoplay_bots.h"

namespace vh::sim {

namespace {

// The first attempt at each watched level in a run is played to be caught, so that the run shows the
// level's fail path once; the retry then wins. Which levels have had their caught attempt is the
// bots' own state, kept for the process.
bool FirstAttempt(int level) {
  static std::set<int> tried;
  return tried.insert(level).second;
}

}  // namespace

void AddWatcherFamilyBots(BotTable& bots) {
  // The sneak: the mother looks out of the window for the first 3.5 s of her round; 2 s of holding
  // fill the bar and bring the boy behind the bookshelf. Caught: walk out while she watches the room.
  bots["SneakController"] = [](int level) {
    const std::string r = Root(level);
    std::string s = "tap " + r + "/Canvas/StartButton\n";
    if (FirstAttempt(level)) return s + "wait 4.5\npress " + r + "/Canvas/HoldButton\n";
    return s + "press " + r + "/Canvas/HoldButton\nwait 2.3\n";
  };
  // The watched kiss: she looks away for the first 5 s of her round; the meter needs 4 s at 25 % a
  // second (the win hides the button). Caught: kiss while she watches until the catch meter is full.
  bots["FOVkiss"] = [](int level) {
    const std::string r = Root(level);
    std::string s = "tap " + r + "/Canvas/StartButton\ntap " + r + "/Canvas/Dialogue/Next\n";
    if (FirstAttempt(level)) return s + "wait 6.2\npress " + r + "/Canvas/KissButton\n";
    return s + "press " + r + "/Canvas/KissButton\nwait 4.3\n";
  };
  // The father's view: he reads by the window for the first 3.5 s of his round; the meter needs 2.5 s.
  // Caught: kiss while he watches (20 physics steps).
  bots["FOVMesh"] = [](int level) {
    const std::string b = Root(level) + "/Canvas/KissButton";
    if (FirstAttempt(level)) return "wait 5\npress " + b + "\n";
    return "press " + b + "\nwait 2.7\nrelease " + b + "\n";
  };
}

}  // namespace vh::sim
