#include "app/sim/autoplay_bots.h"

namespace vh::sim {

void AddMotionFamilyBots(BotTable& bots) {
  (void)bots;
}

}  // namespace vh::sim
