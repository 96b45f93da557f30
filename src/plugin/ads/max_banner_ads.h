#pragma once
// The MAX banner and medium rectangle. MAX addresses each view by its ad-unit id and reports through
// global events per format; each network has one banner and one MREC unit, so the handlers take
// every event of their format. A failed id moves on after nextAdLoadDelay (the failed view is not
// destroyed); a load left unanswered for kLoadAnswerTimeout is that id's failure (its silent view is
// destroyed, so a late answer cannot put an ad up behind the unit's back). When the list runs out the
// unit logs "No more ... IDs to try." and goes back to the first id; the next show request, finding
// no ad and nothing loading (the list ran out, or a load was skipped offline), starts the list again.
#include <cstdint>
#include <string>

#include "plugin/ads/abstract_ad.h"
#include "platform/core/connection.h"
#include "plugin/ads/view_overlap.h"

namespace vh::sdk::max {
struct AdInfo;
struct ErrorInfo;
enum class BannerPosition : std::int32_t;
enum class AdViewPosition : std::int32_t;
}  // namespace vh::sdk::max

namespace vh::VelmoraPlugin {

class MaxAdView : public AbstractAd, public OverlappingView {
 public:
  bool selfShowOnLoad = false;

  void InitializeAd() override;
  void LoadAd() override;
  void ShowAd() override;
  void HideAd() override;
  void DestroyAd() override;
  void OnDestroy() override;
  ~MaxAdView() override;

  [[nodiscard]] bool Covering() const override { return AdReady(); }
  void ShowWaiting() override;

  // Each group is connected at most once; the unit holds the connections, so a unit that goes is
  // off every event with them.
  void SubscribeToAdLoadEvents();
  void UnsubscribeFromAdLoadEvents();
  void SubscribeToPersistentBannerEvents();
  void UnsubscribeFromPersistentBannerEvents();

 protected:
  // The format's (event, handler) pairs, each written once.
  virtual void ConnectLoadEvents(Connections& group) = 0;
  virtual void ConnectPersistentEvents(Connections& group) = 0;
  explicit MaxAdView(AdType format);
  void HandleLoaded(const std::string& adUnitId);
  void HandleLoadFailed(const std::string& adUnitId, const sdk::max::ErrorInfo& error);
  void HandleRevenue(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void UnsubscribeAll();
  [[nodiscard]] static ScreenEdge EdgeOfPosition(int position);  // the SDK's nine positions

  virtual void SdkCreate(const std::string& adUnitId) = 0;
  virtual void SdkShow(const std::string& adUnitId) = 0;
  virtual void SdkHide(const std::string& adUnitId) = 0;
  virtual void SdkDestroy(const std::string& adUnitId) = 0;

 private:
  [[nodiscard]] bool IsMRec() const { return adType == AdType::MREC; }
  void MoveOnAfterFailure();
  void OnNoAnswer() override;  // a request left unanswered for kLoadAnswerTimeout: that id's failure
  Connections loadEvents_;
  Connections persistentEvents_;
  bool idle_ = false;  // nothing loads or is scheduled (the list ran out, or a load was skipped offline)
};

class MaxBanner final : public MaxAdView {
 public:
  sdk::max::BannerPosition bannerPosition;  // default bottom centre

  MaxBanner();
  void UpdateScript() override;
  [[nodiscard]] ScreenEdge Edge() const override { return EdgeOfPosition(static_cast<int>(bannerPosition)); }

  void OnBannerAdLoadedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const sdk::max::ErrorInfo& errorInfo);
  void OnBannerAdClickedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnBannerAdExpandedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnBannerAdCollapsedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);

  void ConnectLoadEvents(Connections& group) override;
  void ConnectPersistentEvents(Connections& group) override;

 protected:
  void SdkCreate(const std::string& adUnitId) override;
  void SdkShow(const std::string& adUnitId) override;
  void SdkHide(const std::string& adUnitId) override;
  void SdkDestroy(const std::string& adUnitId) override;
};

class MaxMRec final : public MaxAdView {
 public:
  sdk::max::AdViewPosition adViewPosition;  // default top centre

  MaxMRec();
  void UpdateScript() override;
  [[nodiscard]] ScreenEdge Edge() const override { return EdgeOfPosition(static_cast<int>(adViewPosition)); }

  void OnMrecAdLoadedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnMrecAdLoadFailedEvent(const std::string& adUnitId, const sdk::max::ErrorInfo& errorInfo);
  void OnMrecAdClickedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnMrecAdRevenuePaidEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnMrecAdExpandedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnMrecAdCollapsedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);

  void ConnectLoadEvents(Connections& group) override;
  void ConnectPersistentEvents(Connections& group) override;

 protected:
  void SdkCreate(const std::string& adUnitId) override;
  void SdkShow(const std::string& adUnitId) override;
  void SdkHide(const std::string& adUnitId) override;
  void SdkDestroy(const std::string& adUnitId) override;
};

void RegisterMaxBannerAds();

}  // namespace vh::VelmoraPlugin
