#include "app/sim/autoplay_bots.h"

namespace vh::sim {

void AddFailBots(BotTable& bots) {
  // The hang kiss: kiss while the mother watches the couple (from 4.5 s of her round) until she has
  // seen it twice.
  bots["BoyHangKiss"] = [](int level) {
    std::string button = Root(level) + "/Canvas/KissButton";
    return "wait 4.9834\npress " + button + "\nwait 2.5\nrelease " + button + "\n";
  };
  AddWatcherFamilyFailBots(bots);
  AddMotionFamilyFailBots(bots);
}

}  // namespace vh::sim
