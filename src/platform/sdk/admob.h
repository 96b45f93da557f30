#pragma once
// The AdMob (Google Mobile Ads) SDK as the ad plugin and the attribution wrapper call it. A front end
// installs an implementation in the runtime (the headless and desktop builds install the simulation
// in src/platform/sim/; an Android build would install a binding); game code only sees this surface.
//
//   auto* ads = sdk::admob::Current();              // nullptr when the build has no AdMob SDK
//   ads->LoadInterstitialAd(id, request, [](std::shared_ptr<InterstitialAd> ad, const AdError* e) {...});
//
// Every callback and event is raised later, never from inside the call that caused it. With
// SetRaiseAdEventsOnMainThread(true) they arrive on the main thread through the runtime's frame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/events.h"
#include "platform/sdk/ad_impression.h"

namespace vh::sdk::admob {

struct AdError {
  int code = 0;
  std::string domain;
  std::string message;
  [[nodiscard]] std::string ToString() const;  // "Code: 3, Message: No fill."
};

enum class AdapterState : std::int32_t { NotReady = 0, Ready = 1 };

struct AdapterStatus {
  AdapterState initializationState = AdapterState::NotReady;
  std::string description;
  std::int32_t latencyMillis = 0;  // ms
};

// What initialisation reports: one entry per mediation adapter, by adapter class name.
struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapterStatusMap;
};

// AdValue, AdapterResponseInfo and ResponseInfo (the impression data the attribution wrapper reads)
// are declared in platform/sdk/ad_impression.h.
std::string_view ToString(AdValue::PrecisionType p);
// The response as the SDK prints it: a JSON text with the response id and the filling adapter.
std::string ToString(const ResponseInfo& info);

struct AdRequest {
  std::vector<std::string> keywords;
};

struct Reward {
  std::string type;
  double amount = 0.0;
};

// The whole app's state as the SDK's app-state notifier reports it.
enum class AppState : std::int32_t { Background = 0, Foreground = 1 };
std::string_view ToString(AppState s);

enum class AdPosition : std::int32_t { Top = 0, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdSize {
  static constexpr int FullWidth = -1;  // the screen's width, as an adaptive size asks for
  int width = 320;                      // dp
  int height = 50;                      // dp; 0 for an adaptive size until the SDK picks it
  bool adaptive = false;

  static AdSize Banner() { return {320, 50, false}; }
  static AdSize MediumRectangle() { return {300, 250, false}; }
  // The anchored adaptive banner for the current orientation at the given width.
  static AdSize CurrentOrientationAnchoredAdaptive(int width) { return {width, 0, true}; }
};

// Events and calls shared by the three full-screen formats. The object stays valid as long as the
// caller holds it; Destroy() releases the ad, after which it raises nothing and cannot be shown.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;

  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;
  Event<const AdError&> OnAdFullScreenContentFailed;
  Event<> OnAdImpressionRecorded;
  Event<> OnAdClicked;
  Event<const AdValue&> OnAdPaid;

  // False once the ad has been shown, destroyed or has expired.
  [[nodiscard]] virtual bool CanShowAd() const = 0;
  virtual void Destroy() = 0;
  [[nodiscard]] virtual ResponseInfo GetResponseInfo() const = 0;
};

class AppOpenAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

class InterstitialAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  // onUserEarnedReward runs when the user has earned the reward, at most once per show.
  virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
};

// A banner-sized ad view. Loading shows it where it was placed unless it is hidden.
class BannerView {
 public:
  virtual ~BannerView() = default;

  Event<> OnBannerAdLoaded;
  Event<const AdError&> OnBannerAdLoadFailed;
  Event<const AdValue&> OnAdPaid;
  Event<> OnAdClicked;
  Event<> OnAdImpressionRecorded;

  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  [[nodiscard]] virtual ResponseInfo GetResponseInfo() const = 0;
};

template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, const AdError* error)>;

// The SDK's static surface (MobileAds and the static Load calls of each format).
class MobileAds {
 public:
  virtual ~MobileAds() = default;

  // Asks the SDK to raise every ad event and callback on the main thread.
  virtual void SetRaiseAdEventsOnMainThread(bool on) = 0;
  // onComplete gets the adapter status map, or nullptr when initialisation failed.
  virtual void Initialize(std::function<void(const InitializationStatus* status)> onComplete) = 0;
  // The app-state notifier: foreground and background of the whole app.
  virtual Event<AppState>& AppStateChanged() = 0;

  // A load ends with exactly one call of the callback: an ad, or an error (then ad is null).
  virtual void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request, LoadCallback<AppOpenAd> done) = 0;
  virtual void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                  LoadCallback<InterstitialAd> done) = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request, LoadCallback<RewardedAd> done) = 0;

  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
};

// The AdMob SDK installed in the running runtime, or nullptr.
MobileAds* Current();

}  // namespace vh::sdk::admob

namespace vh {

// Content names the view positions by the SDK's names.
template <>
struct EnumNames<sdk::admob::AdPosition> {
  static constexpr std::pair<const char*, int> list[] = {{"Top", 0},        {"Bottom", 1},      {"TopLeft", 2},
                                                         {"TopRight", 3},   {"BottomLeft", 4},  {"BottomRight", 5},
                                                         {"Center", 6}};
  static constexpr const std::pair<const char*, int>* names = list;
  static constexpr int count = 7;
};

}  // namespace vh
