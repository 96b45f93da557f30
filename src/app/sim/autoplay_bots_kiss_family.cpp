#include "app/sim/autoplay_bots.h"

namespace vh::sim {

void AddKissFamilyBots(BotTable& bots) {
  (void)bots;
}

}  // namespace vh::sim
