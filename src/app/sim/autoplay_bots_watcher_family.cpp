#include "app/sim/autoplay_bots.h"

namespace vh::sim {

void AddWatcherFamilyBots(BotTable& bots) {
  // The sneak: the mother looks out of the window for the first 3.5 s of her round; 2 s of holding
  // fill the bar and bring the boy behind the bookshelf.
  bots["SneakController"] = [](int level) {
    const std::string r = Root(level);
    return "tap " + r + "/Canvas/StartButton\npress " + r + "/Canvas/HoldButton\nwait 2.3\n";
  };
  // The watched kiss: she looks away for the first 5 s of her round; the meter needs 4 s at 25 % a
  // second (the win hides the button).
  bots["FOVkiss"] = [](int level) {
    const std::string r = Root(level);
    return "tap " + r + "/Canvas/StartButton\ntap " + r + "/Canvas/Dialogue/Next\npress " + r +
           "/Canvas/KissButton\nwait 4.3\n";
  };
  // The father's view: he reads by the window for the first 3.5 s of his round; the meter needs 2.5 s.
  bots["FOVMesh"] = [](int level) {
    const std::string b = Root(level) + "/Canvas/KissButton";
    return "press " + b + "\nwait 2.7\nrelease " + b + "\n";
  };
}

void AddWatcherFamilyFailBots(BotTable& bots) {
  // Caught: walk out while she watches the room.
  bots["SneakController"] = [](int level) {
    const std::string r = Root(level);
    return "tap " + r + "/Canvas/StartButton\nwait 4.5\npress " + r + "/Canvas/HoldButton\n";
  };
  // Caught: kiss while she watches until the catch meter is full.
  bots["FOVkiss"] = [](int level) {
    const std::string r = Root(level);
    return "tap " + r + "/Canvas/StartButton\ntap " + r + "/Canvas/Dialogue/Next\nwait 6.2\npress " + r +
           "/Canvas/KissButton\n";
  };
  // Caught: kiss while he watches (20 physics steps).
  bots["FOVMesh"] = [](int level) { return "wait 5\npress " + Root(level) + "/Canvas/KissButton\n"; };
}

}  // namespace vh::sim
