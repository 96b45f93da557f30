#include "app/sim/autoplay_bots.h"

namespace vh::sim {

void AddFirstLevelBots(BotTable& bots) {
  // The first kiss: tap to start, then hold the kiss button until the meter is full.
  bots["KissController"] = [](int level) {
    std::string r = Root(level);
    return "tap " + r + "/Canvas/StartButton\npress " + r + "/Canvas/HoldButton\nwait 3\n";
  };
  // The hang kiss: the mother turns to the window at the start of her round; kiss while she
  // looks away (the meter fills in under 3 s) and let go.
  bots["BoyHangKiss"] = [](int level) {
    std::string button = Root(level) + "/Canvas/KissButton";
    return "press " + button + "\nwait 3.2\nrelease " + button + "\n";
  };
}

}  // namespace vh::sim
