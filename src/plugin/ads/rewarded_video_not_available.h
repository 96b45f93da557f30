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
//
// A rewarded video the player closes before its end earns nothing; the offer stays where it was,
// and a short message (noRewardMessage) says why, so that the player is not left guessing. The
// message waits kRewardGrace after the close: some networks send the reward just after it.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/object.h"
#include "plugin/base/game_events.h"

namespace vh::VelmoraPlugin {

class RewardedVideoNotAvailable final : public Component {
 public:
  static inline Ref<RewardedVideoNotAvailable> instance;

  static constexpr float kRewardGrace = 1.0f;  // s after a rewarded close before "no reward" shows

  Ref<GameObject> rewardedVideoPanel;
  Ref<GameObject> noRewardMessage;  // shown when an offered video closes without its reward

  void Awake() override;
  void OnDestroy() override;

  // The Home button's handler.
  void Home();

  // The offer's side: a rewarded video was shown for an offer, and its reward arrived.
  void OfferShown() { offerPending_ = true; }
  void OfferRewarded() { offerPending_ = false; }
  // Shows the message when the offer's reward has still not come (delayed after the close).
  void NoRewardCheck();

  // `action` runs on Home while `owner` lives; a later registration replaces it.
  static void SetHomeAction(const Component& owner, std::function<void()> action);

 private:
  void OnRewardedVideoClosed(const RewardedVideoClosedEvent& e);
  bool offerPending_ = false;
  Connection closed_;  // the bus's rewarded close, from Awake until the panel goes
  static inline Handle homeOwner_{};
  static inline std::function<void()> homeAction_;
};

void RegisterRewardedVideoNotAvailable();

}  // namespace vh::VelmoraPlugin
