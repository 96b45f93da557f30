/*
 * Turns clicks on UI buttons into ad requests. The shared base connects to the button in Start and
 * disconnects in OnDestroy; a click runs the derived class's OnButtonPress, which forwards to the
 * hybrid or the AdMob manager singleton according to adManagerType and does nothing for other
 * values. The rewarded button also passes a callback, so a click by itself does not raise its
 * count.
 */
#include "plugin/ads/ad_buttons.h"

#include <nlohmann/json.hpp>

#include "plugin/ads/admob_manager.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "platform/core/reflection.h"
#include "platform/ui/button.h"

namespace vh::VelmoraPlugin {

void AdButton::Start() {
  _button = GetComponent<Button>();
  if (Button* b = _button.get()) click_ = b->onClick.Connect([this] { OnButtonPress(); });
}

void AdButton::OnDestroy() { click_.Disconnect(); }

void BannerButton::OnButtonPress() {
  if (adManagerType == AdManagerType::Hybrid) HybridAdManager::Instance().HandleBanner(bannerFunctionToExecute);
  else if (adManagerType == AdManagerType::AdMob) AdMobManager::Instance().HandleBanner(bannerFunctionToExecute);
}

void MRecButton::OnButtonPress() {
  if (adManagerType == AdManagerType::Hybrid) HybridAdManager::Instance().HandleMRec(bannerFunctionToExecute);
  else if (adManagerType == AdManagerType::AdMob) AdMobManager::Instance().HandleMRec(bannerFunctionToExecute);
}

void InterstitialButton::OnButtonPress() {
  if (adManagerType == AdManagerType::Hybrid) HybridAdManager::Instance().ShowInterstitial();
  else if (adManagerType == AdManagerType::AdMob) AdMobManager::Instance().ShowInterstitial();
}

void RewardedButton::OnButtonPress() {
  // The reward may come well after the click, when this component is already gone. The callback
  // therefore holds a Ref and resolves it when it runs: a late reward for a destroyed button does
  // nothing, where a captured `this` would dangle.
  Ref<RewardedButton> self(this);
  auto reward = [self] {
    if (RewardedButton* b = self.get()) b->GiveReward();
  };
  if (adManagerType == AdManagerType::Hybrid) HybridAdManager::Instance().ShowRewarded(reward);
  else if (adManagerType == AdManagerType::AdMob) AdMobManager::Instance().ShowRewarded(reward);
}

void RewardedButton::GiveReward() {
  ++rewardsGiven;
  Debug::Log("Reward Given.");
}

void RegisterAdButtons() {
  auto& r = TypeRegistry::Get();
  // `_button` is registered as true or false, whether a button was found, not as the reference
  // itself.
  r.Register<AdButton>("AdButton")
      .Field("adManagerType", &AdButton::adManagerType)
      .Property("_button", [](AdButton& b) { return static_cast<bool>(b._button); })
      .Handler("OnButtonPress", &AdButton::OnButtonPress);
  r.Register<BannerButton>("BannerButton")
      .Inherits<AdButton>()
      .Field("bannerFunctionToExecute", &BannerButton::bannerFunctionToExecute);
  r.Register<MRecButton>("MRecButton").Inherits<AdButton>().Field("bannerFunctionToExecute", &MRecButton::bannerFunctionToExecute);
  r.Register<InterstitialButton>("InterstitialButton").Inherits<AdButton>();
  r.Register<RewardedButton>("RewardedButton")
      .Inherits<AdButton>()
      .Field("rewardsGiven", &RewardedButton::rewardsGiven)
      .Handler("GiveReward", &RewardedButton::GiveReward);
}

}  // namespace vh::VelmoraPlugin
