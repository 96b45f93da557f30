#pragma once
// The AdMob banner (full width, adaptive) and medium rectangle. Each works on one SDK view that it
// creates, loads, shows, hides and destroys; a failed id destroys the view and tries the next id with
// a new view after nextAdLoadDelay, and a load left unanswered for kLoadAnswerTimeout is that id's
// failure. After the last id the view is kept and nothing retries by itself; the next show request,
// finding no ad and nothing loading (the list ran out, or a load was skipped offline), starts the
// list again with a new view. The manager loads each
// once, when AdMob has initialised, and afterwards only shows, hides or destroys.
#include <cstdint>
#include <memory>

#include "plugin/ads/abstract_ad.h"
#include "platform/core/connection.h"
#include "plugin/ads/view_overlap.h"

namespace vh::sdk::admob {
class BannerView;
struct AdError;
struct AdValue;
enum class AdPosition : std::int32_t;
}  // namespace vh::sdk::admob

namespace vh::VelmoraPlugin {

class AdMobAdView : public AbstractAd, public OverlappingView {
 public:
  bool isTestAd = false;            // the view is created with TestID
  sdk::admob::AdPosition adPosition{};  // where the view sits; default the first position (top)
  bool selfShowOnLoad = false;       // false: the view is hidden as soon as an ad has loaded into it

  struct Traits {
    AdType format;
    const char* emptyLine;
    bool mrec;  // the fixed medium rectangle and its own log lines
  };
  explicit AdMobAdView(const Traits& traits);
  ~AdMobAdView() override;

  void InitializeAd() override;
  void LoadAd() override;
  void ShowAd() override;
  void HideAd() override;
  void DestroyAd() override;
  bool RequestsWith(std::string_view adUnitId) const override;
  void OnDestroy() override;

  [[nodiscard]] ScreenEdge Edge() const override;
  [[nodiscard]] bool Covering() const override { return AdReady() && HasView(); }
  void ShowWaiting() override;

  [[nodiscard]] static const char* TestID();
  [[nodiscard]] bool HasView() const { return _bannerView != nullptr; }

  void OnBannerLoaded();
  void OnBannerFailed(const sdk::admob::AdError& error);
  void OnBannerPaid(const sdk::admob::AdValue& adValue);

 protected:
  void CreateBannerView();

 private:
  void Subscribe();
  void Unsubscribe();
  void DropView();  // destroys the view without withdrawing a show request
  void FailLoad(const std::string& errorText);
  void OnNoAnswer() override;  // a request left unanswered for kLoadAnswerTimeout: that id's failure
  bool idle_ = false;  // nothing loads or is scheduled (the list ran out, or a load was skipped offline)

  Traits traits_;
  std::shared_ptr<sdk::admob::BannerView> _bannerView;
  Connections viewEvents_;  // the view's events, held until the view is dropped
};

class AdmobBanner final : public AdMobAdView {
 public:
  AdmobBanner();
  void UpdateScript() override;
};

class AdMobMRec final : public AdMobAdView {
 public:
  AdMobMRec();
  void UpdateScript() override;
};

void RegisterAdMobBannerAds();

}  // namespace vh::VelmoraPlugin
