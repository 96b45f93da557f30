#pragma once
// The six MAX full-screen units: app-open, interstitial and rewarded, each in a high and a low tier.
// MAX reports through global events per format that every unit of the format shares; each handler
// first checks that the event's ad-unit id is one of the unit's own ids, and the load handlers take
// only the id being loaded (CurrAdId).
//
// Unlike the AdMob family, Priority stays on the id that filled (CurrAdId names the loaded ad) and a
// hide sends it back to 0; a load or display failure moves it on. The retry after the last id finds
// the list used up: it logs "No more ... IDs to try.", and the unit goes back to the first id with
// its cycle down, so the next show request through the manager starts the list again.
//
// Handler groups: the load group (loaded, load failed) and the persistent group (displayed, display
// failed, clicked, hidden, revenue; app-open units have no displayed handler) are subscribed at every
// load and dropped as the events say. A group is subscribed at most once; the unit holds each group's
// connections, so a unit that goes is off every event with them. The rewarded units' reward
// handler stays subscribed from their first load until they are destroyed, so a reward that the
// network delivers after the hide is still paid.
#include <string>

#include "plugin/ads/abstract_ad.h"
#include "platform/core/connection.h"
#include "platform/core/routine.h"

namespace vh::sdk::max {
struct AdInfo;
struct ErrorInfo;
struct Reward;
}  // namespace vh::sdk::max

namespace vh::VelmoraPlugin {

class MaxFullScreenAd : public AbstractAd {
 public:
  struct Traits {
    AdType format;
    AdPriority tier;
    const char* remoteSwitch;    // nullptr: none read
    const char* loadLine;        // logged when a load starts; "{3}" or a trailing text takes the id
    bool loadLineAppendsId;      // the id follows the line instead of filling {3}
    bool touchesManagerFlag;     // sets and clears the manager's IsAppInBackgroundForShowingAds
    bool emptyListIsError;       // the empty-list line is written at error level
    const char* disabledLine;    // ShowAd on a disabled unit
  };
  explicit MaxFullScreenAd(const Traits& traits);

  void InitializeAd() override;
  void LoadAd() override;
  void ShowAd() override;
  void OnDestroy() override;
  ~MaxFullScreenAd() override;

  [[nodiscard]] const Traits& traits() const { return traits_; }

  // Each group is connected at most once; dropping the persistent group keeps the lasting one.
  void SubscribeToAdLoadEvents();
  void UnsubscribeFromAdLoadEvents();
  void SubscribeToPersistentEvents();
  void UnsubscribeFromPersistentEvents();

 protected:
  // The format's (event, handler) pairs, each written once: the load group, the persistent group,
  // and the handlers kept from the first load until the unit goes (the rewarded units' reward).
  virtual void ConnectLoadEvents(Connections& group) = 0;
  virtual void ConnectPersistentEvents(Connections& group) = 0;
  virtual void ConnectLastingEvents(Connections&) {}

  // The behaviour behind the format's named handlers.
  void HandleLoaded(const std::string& adUnitId);
  void HandleLoadFailed(const std::string& adUnitId, const sdk::max::ErrorInfo& error);
  void HandleDisplayed(const std::string& adUnitId);
  void HandleDisplayFailed(const std::string& adUnitId, const sdk::max::ErrorInfo& error);
  void HandleHidden(const std::string& adUnitId);
  void HandleRevenue(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void HandleReward(const std::string& adUnitId);

  // The format's SDK calls.
  virtual void SdkLoad(const std::string& adUnitId) = 0;
  [[nodiscard]] virtual bool SdkIsReady(const std::string& adUnitId) const = 0;
  virtual void SdkShow(const std::string& adUnitId) = 0;
  // Everything, the reward handler included (on destroy).
  void UnsubscribeAll();
  // The id is one of this unit's ad-unit ids.
  [[nodiscard]] bool Owns(const std::string& adUnitId) const;

 private:
  [[nodiscard]] bool AnswersTheLoad(const std::string& adUnitId) const;
  void SetManagerFlag(bool on) const;
  void MoveOnAfterFailure();
  bool showing_ = false;  // asked MAX to show; the hide or the display failure has not come yet
  void OnNoAnswer() override;  // a request left unanswered for kLoadAnswerTimeout: that id's failure

  Traits traits_;
  Connections loadEvents_;
  Connections persistentEvents_;
  Connections lastingEvents_;
};

// The formats, with the handler names of their SDK events.
class MaxInterstitialAd : public MaxFullScreenAd {
 public:
  using MaxFullScreenAd::MaxFullScreenAd;
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const sdk::max::ErrorInfo& errorInfo);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const sdk::max::ErrorInfo& errorInfo,
                                            const sdk::max::AdInfo& adInfo);
  void OnInterstitialClickedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnInterstitialRevenueEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);

 protected:
  void ConnectLoadEvents(Connections& group) override;
  void ConnectPersistentEvents(Connections& group) override;
  void SdkLoad(const std::string& adUnitId) override;
  [[nodiscard]] bool SdkIsReady(const std::string& adUnitId) const override;
  void SdkShow(const std::string& adUnitId) override;
};

class MaxAppOpenAd : public MaxFullScreenAd {
 public:
  using MaxFullScreenAd::MaxFullScreenAd;
  void OnAppOpenAdLoadedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnAppOpenAdLoadFailedEvent(const std::string& adUnitId, const sdk::max::ErrorInfo& errorInfo);
  void OnAppOpenAdFailedToDisplayEvent(const std::string& adUnitId, const sdk::max::ErrorInfo& errorInfo,
                                       const sdk::max::AdInfo& adInfo);
  void OnAppOpenAdClickedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnAppOpenAdHiddenEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnAppOpenAdRevenuePaidEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);

 protected:
  void ConnectLoadEvents(Connections& group) override;
  void ConnectPersistentEvents(Connections& group) override;
  void SdkLoad(const std::string& adUnitId) override;
  [[nodiscard]] bool SdkIsReady(const std::string& adUnitId) const override;
  void SdkShow(const std::string& adUnitId) override;
};

class MaxRewardedAd : public MaxFullScreenAd {
 public:
  using MaxFullScreenAd::MaxFullScreenAd;
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const sdk::max::ErrorInfo& errorInfo);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const sdk::max::ErrorInfo& errorInfo,
                                        const sdk::max::AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const sdk::max::Reward& reward,
                                       const sdk::max::AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);

 protected:
  void ConnectLoadEvents(Connections& group) override;
  void ConnectPersistentEvents(Connections& group) override;
  void SdkLoad(const std::string& adUnitId) override;
  [[nodiscard]] bool SdkIsReady(const std::string& adUnitId) const override;
  void SdkShow(const std::string& adUnitId) override;
  void ConnectLastingEvents(Connections& group) override;
};

class MaxAppOpenHi final : public MaxAppOpenAd {
 public:
  MaxAppOpenHi();
  void UpdateScript() override;
};

class MaxAppOpenLo final : public MaxAppOpenAd {
 public:
  MaxAppOpenLo();
  void UpdateScript() override;
};

class MaxInterstitialHi final : public MaxInterstitialAd {
 public:
  static constexpr const char* InterstitialMultiAdUnitKey = "Use_Interstitial_MultiAdUnit";
  MaxInterstitialHi();
  void UpdateScript() override;
};

class MaxInterstitialLo final : public MaxInterstitialAd {
 public:
  MaxInterstitialLo();
  void UpdateScript() override;
};

class MaxRewardedHi final : public MaxRewardedAd {
 public:
  static constexpr const char* RewardedMultiAdUnitKey = "Use_Rewarded_MultiAdUnit";
  MaxRewardedHi();
  void UpdateScript() override;
};

class MaxRewardedLo final : public MaxRewardedAd {
 public:
  MaxRewardedLo();
  void UpdateScript() override;
};

void RegisterMaxFullScreenAds();

}  // namespace vh::VelmoraPlugin
