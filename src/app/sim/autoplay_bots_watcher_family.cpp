#include "app/sim/autoplay_bots.h"

namespace vh::sim {

void AddWatcherFamilyBots(BotTable& bots) {
  (void)bots;
}

}  // namespace vh::sim
