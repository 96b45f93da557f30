#include "shell/rewarded_offer.h"

#include <utility>

#include "plugin/ads/hybrid_ad_manager.h"
#include "plugin/ads/rewarded_video_not_available.h"
#include "platform/core/log.h"

namespace vh {

namespace {

void OpenNotAvailablePanel() {
  auto* unavailable = VelmoraPlugin::RewardedVideoNotAvailable::instance.get();
  if (unavailable == nullptr) {
    // The panel lives in a start-up scene; a run started elsewhere has none to show.
    Debug::LogWarning("No rewarded video is available, and no scene holds the panel that says so.");
    return;
  }
  unavailable->rewardedVideoPanel->SetActive(true);
}

}  // namespace

bool OfferRewardedVideo(std::function<void()> grant, std::function<void()> notShown) {
  auto& ads = VelmoraPlugin::HybridAdManager::Instance();
  auto* unavailable = VelmoraPlugin::RewardedVideoNotAvailable::instance.get();
  if (ads.IsRewardedReady()) {
    // The panel's component is told of the reward, so that a video closed without one says so.
    Ref<VelmoraPlugin::RewardedVideoNotAvailable> notice(unavailable);
    ads.ShowRewarded(
        [notice, grant = std::move(grant)] {
          if (auto* n = notice.get()) n->OfferRewarded();
          grant();
        },
        [notice, notShown = std::move(notShown)] {
          // An ad that never opened is no closed video: no "no reward" message after the panel.
          if (auto* n = notice.get()) n->OfferRewarded();
          OpenNotAvailablePanel();
          if (notShown) notShown();
        });
    // The manager keeps the continuation only while a unit shows: a ready flag that had no ad
    // behind it (every tier found nothing) ends like no ad at all.
    if (ads._rewardedAdCompletedCallBackDelegate) {
      if (unavailable) unavailable->OfferShown();
      return true;
    }
  }
  OpenNotAvailablePanel();
  return false;
}

}  // namespace vh
