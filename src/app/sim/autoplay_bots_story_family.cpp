#include "app/sim/autoplay_bots.h"

namespace vh::sim {

void AddStoryFamilyBots(BotTable& bots) {
  (void)bots;
}

}  // namespace vh::sim
