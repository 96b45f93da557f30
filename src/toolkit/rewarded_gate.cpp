/*
 * Wraps a level's continuation so that it can run when a rewarded video pays out. The wrapper
 * looks at the level only at that moment, then either runs the continuation or logs why it is
 * dropped.
 */
#include "toolkit/rewarded_gate.h"

#include <fmt/format.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "shell/rewarded_offer.h"

namespace vh {

bool OfferRewardedGate(Component& level, std::string continuation, std::function<void()> onReward) {
  Ref<Component> self(&level);
  // The name is copied now because the log line may be needed when the level no longer exists.
  std::string who = level.type().name;
  return OfferRewardedVideo([self, who = std::move(who), continuation = std::move(continuation),
                             onReward = std::move(onReward)] {
    Component* l = self.get();
    // The reference can still yield a level whose destruction is only requested, for itself or for
    // its object, so both are tested besides null.
    if (l == nullptr || l->IsDestroyRequested() || l->gameObject().IsDestroyRequested()) {
      Debug::Log(fmt::format("{}: reward for {} arrived after the level was left; nothing continues", who,
                             continuation));
      return;
    }
    if (!l->gameObject().activeInHierarchy()) {
      Debug::Log(fmt::format("{}: reward for {} arrived while the level is switched off; nothing continues", who,
                             continuation));
      return;
    }
    onReward();
  });
}

}  // namespace vh
