#pragma once
// Gives every scene the panel that tells the player no rewarded video is ready. The last created
// component is the instance; its object survives scene loads. Game code switches the panel on:
//
//   if (!HybridAdManager::Instance().IsRewardedReady())
//     RewardedVideoNotAvailable::instance->rewardedVideoPanel->SetActive(true);
//
// The panel carries a Home button (Panel/HomeButton), so that a player offline or without fill is
// never stuck on an offer that only a video opens. It closes the panel and leaves the way the
// scene's own Home does: the scene that has one registers it (SetHomeAction) while it lives; where
// none is registered (the main menu) closing the panel is all.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace vh::VelmoraPlugin {

class RewardedVideoNotAvailable final : public Component {
 public:
  static inline Ref<RewardedVideoNotAvailable> instance;

  Ref<GameObject> rewardedVideoPanel;

  void Awake() override;

  // The Home button's handler.
  void Home();

  // `action` runs on Home while `owner` lives; a later registration replaces it.
  static void SetHomeAction(const Component& owner, std::function<void()> action);

 private:
  static inline Handle homeOwner_{};
  static inline std::function<void()> homeAction_;
};

void RegisterRewardedVideoNotAvailable();

}  // namespace vh::VelmoraPlugin
