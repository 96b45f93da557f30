#include "app/sim/autoplay_bots.h"

namespace vh::sim {

void AddKissFamilyBots(BotTable& bots) {
  // The grab hand: end the intro (the hand starts following), put the pointer on the spot at the
  // screen's centre and keep it there until the meter is full (2.5 s at 40 % a second).
  bots["GrabHandLevel"] = [](int level) {
    std::string r = Root(level);
    return "tap " + r + "/Canvas/Dialogue/Next\nmouse move 540 960\nwait 3\n";
  };
  // The gift choice: end the dialogue and pick the left gift.
  bots["Level09Manager"] = [](int level) {
    std::string r = Root(level);
    return "tap " + r + "/Canvas/Dialogue/Next\ntap " + r + "/Canvas/LeftButton\n";
  };
  // The heart drop: wait for the camera intro to show the arrow (3.5 s), then tap it.
  bots["LevelSuggarDaddy"] = [](int level) { return "wait 3.6\ntap " + Root(level) + "/Canvas/Arrow\n"; };
  // The rig-posed kiss: start, end the dialogue, hold the kiss until the meter is full (2 s).
  bots["Level13Manager"] = [](int level) {
    std::string r = Root(level);
    return "tap " + r + "/Canvas/TapToStart\ntap " + r + "/Canvas/Dialogue/Next\npress " + r +
           "/Canvas/HoldButton\nwait 2.5\n";
  };
  // The date levels sit at fixed roots: the stairs kiss and the tower kiss (after the accepted date).
  bots["KissOnStairs"] = [](int) {
    return std::string(
        "tap Date2/Canvas/StartButton\ntap Date2/Canvas/Dialogue/Next\npress Date2/Canvas/TapKiss/HoldButton\nwait 3\n");
  };
  bots["EifelTowerKiss"] = [](int) {
    return std::string(
        "tap Date0/KissLevel/Canvas/TapToStart\npress Date0/KissLevel/Canvas/KissButton/HoldButton\nwait 2.5\n");
  };
}

}  // namespace vh::sim
