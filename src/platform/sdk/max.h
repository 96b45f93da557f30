#pragma once
// The AppLovin MAX SDK as the ad plugin and the analytics and attribution wrappers call it. MAX
// addresses ads by ad-unit id and reports through global events per format, shared by every caller
// of that format; each event carries the ad-unit id. A front end installs an implementation in the
// runtime (the simulation in src/platform/sim/, or a device binding).
//
//   auto* max = sdk::max::Current();
//   max->Interstitial().OnAdLoadedEvent.Add(this, &MyUnit::OnLoaded);
//   max->LoadInterstitial(adUnitId);
//
// Events are raised later on the main thread, never from inside the call that caused them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/events.h"
#include "platform/sdk/ad_impression.h"

namespace vh::sdk::max {

struct ErrorInfo {
  int code = 0;
  std::string message;
  std::string mediatedNetworkErrorMessage;
};

// AdInfo, the impression data of one ad, is declared in platform/sdk/ad_impression.h; its revenue
// is -1 when the network did not report it.

struct Reward {
  std::string label;
  int amount = 0;
};

struct SdkConfiguration {
  bool isSuccessfullyInitialized = false;
  std::string countryCode;
};

enum class BannerPosition : std::int32_t {
  TopLeft = 0, TopCenter, TopRight, CenterLeft, Centered, CenterRight, BottomLeft, BottomCenter, BottomRight
};
enum class AdViewPosition : std::int32_t {
  TopLeft = 0, TopCenter, TopRight, CenterLeft, Centered, CenterRight, BottomLeft, BottomCenter, BottomRight
};

using AdInfoEvent = Event<const std::string&, const AdInfo&>;
using ErrorEvent = Event<const std::string&, const ErrorInfo&>;

// Global events of one full-screen format.
struct FullScreenEvents {
  AdInfoEvent OnAdLoadedEvent;
  ErrorEvent OnAdLoadFailedEvent;
  AdInfoEvent OnAdDisplayedEvent;
  Event<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
  AdInfoEvent OnAdClickedEvent;
  AdInfoEvent OnAdHiddenEvent;
  AdInfoEvent OnAdRevenuePaidEvent;
};

struct RewardedEvents : FullScreenEvents {
  Event<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
};

// Global events of one ad-view format (banner or MREC).
struct AdViewEvents {
  AdInfoEvent OnAdLoadedEvent;
  ErrorEvent OnAdLoadFailedEvent;
  AdInfoEvent OnAdClickedEvent;
  AdInfoEvent OnAdRevenuePaidEvent;
  AdInfoEvent OnAdExpandedEvent;
  AdInfoEvent OnAdCollapsedEvent;
};

class MaxSdk {
 public:
  virtual ~MaxSdk() = default;

  virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
  // Initialises with the SDK key of the app's configuration; OnSdkInitializedEvent reports the result.
  virtual void InitializeSdk() = 0;
  [[nodiscard]] virtual bool IsInitialized() const = 0;
  virtual Event<const SdkConfiguration&>& OnSdkInitializedEvent() = 0;

  virtual FullScreenEvents& Interstitial() = 0;
  virtual FullScreenEvents& AppOpen() = 0;
  virtual RewardedEvents& Rewarded() = 0;
  virtual AdViewEvents& Banner() = 0;
  virtual AdViewEvents& MRec() = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  [[nodiscard]] virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                const std::string& customData) = 0;

  virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
  [[nodiscard]] virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement,
                             const std::string& customData) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  [[nodiscard]] virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                              const std::string& customData) = 0;

  // Creating an ad view starts its load; it stays hidden until shown.
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  virtual void DestroyBanner(const std::string& adUnitId) = 0;

  virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
  virtual void ShowMRec(const std::string& adUnitId) = 0;
  virtual void HideMRec(const std::string& adUnitId) = 0;
  virtual void DestroyMRec(const std::string& adUnitId) = 0;
};

// The MAX SDK installed in the running runtime, or nullptr.
MaxSdk* Current();

}  // namespace vh::sdk::max

namespace vh {

// Content names the view positions by the SDK's names.
struct MaxPositionNames {
  static constexpr std::pair<const char*, int> list[] = {
      {"TopLeft", 0},    {"TopCenter", 1},  {"TopRight", 2},     {"CenterLeft", 3}, {"Centered", 4},
      {"CenterRight", 5}, {"BottomLeft", 6}, {"BottomCenter", 7}, {"BottomRight", 8}};
  static constexpr const std::pair<const char*, int>* names = list;
  static constexpr int count = 9;
};
template <>
struct EnumNames<sdk::max::BannerPosition> : MaxPositionNames {};
template <>
struct EnumNames<sdk::max::AdViewPosition> : MaxPositionNames {};

}  // namespace vh
