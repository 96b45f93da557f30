#pragma once
// Gives every scene the panel that tells the player no rewarded video is ready. The last created
// component is the instance; its object survives scene loads. Game code switches the panel on:
//
//   if (!HybridAdManager::Instance().IsRewardedReady())
//     RewardedVideoNotAvailable::instance->rewardedVideoPanel->SetActive(true);
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace vh::VelmoraPlugin {

class RewardedVideoNotAvailable final : public Component {
 public:
  static inline Ref<RewardedVideoNotAvailable> instance;

  Ref<GameObject> rewardedVideoPanel;

  void Awake() override;
};

void RegisterRewardedVideoNotAvailable();

}  // namespace vh::VelmoraPlugin
