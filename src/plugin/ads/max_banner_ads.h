#pragma once
// The MAX banner and medium rectangle. MAX addresses each view by its ad-unit id and reports through
// global events per format; each network has one banner and one MREC unit, so the handlers take
// every event of their format. Priority only grows: a failed id moves on after nextAdLoadDelay (the
// failed view is not destroyed), and once it passes the last id the unit is exhausted for good.
#include <cstdint>
#include <string>

#include "plugin/ads/abstract_ad.h"

namespace vh::sdk::max {
struct AdInfo;
struct ErrorInfo;
enum class BannerPosition : std::int32_t;
enum class AdViewPosition : std::int32_t;
}  // namespace vh::sdk::max

namespace vh::VelmoraPlugin {

class MaxAdView : public AbstractAd {
 public:
  bool selfShowOnLoad = false;

  void InitializeAd() override;
  void LoadAd() override;
  void ShowAd() override;
  void HideAd() override;
  void DestroyAd() override;
  void OnDestroy() override;

  virtual void SubscribeToAdLoadEvents() = 0;
  virtual void UnsubscribeFromAdLoadEvents() = 0;
  virtual void SubscribeToPersistentBannerEvents() = 0;
  virtual void UnsubscribeFromPersistentBannerEvents() = 0;

 protected:
  explicit MaxAdView(AdType format);
  void HandleLoaded(const std::string& adUnitId);
  void HandleLoadFailed(const std::string& adUnitId, const sdk::max::ErrorInfo& error);
  void HandleRevenue(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void UnsubscribeAll();

  virtual void SdkCreate(const std::string& adUnitId) = 0;
  virtual void SdkShow(const std::string& adUnitId) = 0;
  virtual void SdkHide(const std::string& adUnitId) = 0;
  virtual void SdkDestroy(const std::string& adUnitId) = 0;

 private:
  [[nodiscard]] bool IsMRec() const { return adType == AdType::MREC; }
};

class MaxBanner final : public MaxAdView {
 public:
  sdk::max::BannerPosition bannerPosition;  // default bottom centre

  MaxBanner();
  ~MaxBanner() override;
  void UpdateScript() override;

  void OnBannerAdLoadedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const sdk::max::ErrorInfo& errorInfo);
  void OnBannerAdClickedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnBannerAdExpandedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnBannerAdCollapsedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);

  void SubscribeToAdLoadEvents() override;
  void UnsubscribeFromAdLoadEvents() override;
  void SubscribeToPersistentBannerEvents() override;
  void UnsubscribeFromPersistentBannerEvents() override;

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
  ~MaxMRec() override;
  void UpdateScript() override;

  void OnMrecAdLoadedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnMrecAdLoadFailedEvent(const std::string& adUnitId, const sdk::max::ErrorInfo& errorInfo);
  void OnMrecAdClickedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnMrecAdRevenuePaidEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnMrecAdExpandedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);
  void OnMrecAdCollapsedEvent(const std::string& adUnitId, const sdk::max::AdInfo& adInfo);

  void SubscribeToAdLoadEvents() override;
  void UnsubscribeFromAdLoadEvents() override;
  void SubscribeToPersistentBannerEvents() override;
  void UnsubscribeFromPersistentBannerEvents() override;

 protected:
  void SdkCreate(const std::string& adUnitId) override;
  void SdkShow(const std::string& adUnitId) override;
  void SdkHide(const std::string& adUnitId) override;
  void SdkDestroy(const std::string& adUnitId) override;
};

void RegisterMaxBannerAds();

}  // namespace vh::VelmoraPlugin
