#pragma once
// The six AdMob full-screen units: app-open, interstitial and rewarded, each in a high and a low tier.
// They share one algorithm: walk the ids in list order until one fills (a failed id moves on after
// nextAdLoadDelay; after the last one the cycle ends with Priority back at 0), hold the ad until the
// manager shows it, and reload from the first id when it closes or fails to open.
//
// A loaded ad that can no longer be shown (it expired while held) is dropped when a show finds it,
// and the unit reloads, so that an expired ad does not keep the tier "ready" for the rest of the run.
#include <memory>
#include <string>

#include "plugin/ads/abstract_ad.h"
#include "platform/core/routine.h"

namespace vh::sdk::admob {
class FullScreenAd;
struct AdError;
struct AdValue;
struct Reward;
}  // namespace vh::sdk::admob

namespace vh::VelmoraPlugin {

class AdMobFullScreenAd : public AbstractAd {
 public:
  bool isTestAd = false;  // every load uses TestID instead of the id list

  // How a class of the family differs from the others.
  struct Traits {
    AdType format;
    AdPriority tier;
    const char* remoteSwitch;  // read before every load (default true); nullptr: none
    bool keyword;              // the request carries the fixed targeting keyword
    const char* testId;        // the network's published test ad-unit id of the format
    const char* loadingLine = "Loading the {0} {1} {2} ad.";
    const char* loadedLine = "{0} {1} {2} ad loaded with response : ";
    const char* showingLine = "Showing {0} {1} {2} ad.";
    bool oneLineLoadFailure = false;  // "... Admob App OpenLo ad failed to load an ad with error:{4}"
    bool showChecksInit = true;
  };

  explicit AdMobFullScreenAd(const Traits& traits);
  ~AdMobFullScreenAd() override;

  void InitializeAd() override;
  void LoadAd() override;
  void ShowAd() override;
  bool RequestsWith(std::string_view adUnitId) const override;
  void OnDestroy() override;

  [[nodiscard]] const char* TestID() const { return traits_.testId; }
  [[nodiscard]] bool HoldsAd() const { return ad_ != nullptr; }
  [[nodiscard]] const Traits& traits() const { return traits_; }

  // Handlers of the loaded ad object's events.
  void OnAdFullScreenContentClosed();
  void OnAdFullScreenContentFailed(const sdk::admob::AdError& error);
  void OnAdImpressionRecorded();
  void OnAdPaid(const sdk::admob::AdValue& adValue);

  static constexpr const char* kRequestKeyword = "casual-romance";

 protected:
  // RegisterReloadHandler (RegisterEventHandlers in the app-open classes).
  void RegisterReloadHandler();

 private:
  void OnLoadCompleted(std::uint64_t serial, std::shared_ptr<sdk::admob::FullScreenAd> ad,
                       const sdk::admob::AdError* error);
  void OnUserEarnedReward(const sdk::admob::Reward& reward);
  // A failed attempt (an error, no fill, or no answer in time): the next id, or the end of the cycle.
  void FailLoad(const std::string& errorText);
  // A request still unanswered after kLoadAnswerTimeout is that id's failure ("no answer").
  void OnNoAnswer() override;
  void DropAd();

  Traits traits_;
  std::shared_ptr<sdk::admob::FullScreenAd> ad_;  // _appOpenAd, _interstitialAd or _rewardedAd
  std::string requestedId_;                         // the id of the request in flight
  std::string heldAdUnitId_;                        // the id ad_ was loaded with
};

class AdMobAppOpenHi final : public AdMobFullScreenAd {
 public:
  static constexpr const char* AppOpenMultiAdUnitKey = "Use_AppOpen_MultiAdUnit";
  AdMobAppOpenHi();
  void UpdateScript() override;
};

class AdMobAppOpenLo final : public AdMobFullScreenAd {
 public:
  AdMobAppOpenLo();
  void UpdateScript() override;
};

class AdmobInterstitialHi final : public AdMobFullScreenAd {
 public:
  static constexpr const char* InterstitialMultiAdUnitKey = "Use_Interstital_MultiAdUnit";
  AdmobInterstitialHi();
  void UpdateScript() override;
};

class AdMobInterstitialLo final : public AdMobFullScreenAd {
 public:
  static constexpr const char* InterstitalMultiAdUnitKey = "Use_Interstital_MultiAdUnit";  // declared, never read
  AdMobInterstitialLo();
  void UpdateScript() override;
};

class AdMobRewardedHi final : public AdMobFullScreenAd {
 public:
  static constexpr const char* RewardedMultiAdUnitKey = "Use_Rewarded_MultiAdUnit";
  AdMobRewardedHi();
  void UpdateScript() override;
};

class AdMobRewardedLo final : public AdMobFullScreenAd {
 public:
  static constexpr const char* RewardedMultiAdUnitKey = "Use_Rewarded_MultiAdUnit";  // declared, never read
  AdMobRewardedLo();
  void UpdateScript() override;
};

void RegisterAdMobFullScreenAds();

}  // namespace vh::VelmoraPlugin
