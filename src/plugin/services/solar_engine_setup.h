#pragma once
// The SolarEngine attribution SDK for the game: started once with the app key from the settings,
// then one attribution record per paid ad impression, with its network, placement and eCPM.
// Records go out whether or not the SDK has reported its start.
#include "plugin/base/ad_enums.h"
#include "plugin/base/singelton.h"
#include "platform/sdk/ad_impression.h"

namespace vh::VelmoraPlugin {

class SolarEngineSetup final : public Singelton<SolarEngineSetup> {
 public:
  bool isInit = false;  // set by either SDK callback; nothing reads it

  // Pre-initialises and initialises the SDK (once).
  void InitSDK();

  // From the AdMob units' paid handlers. Nothing is sent when the response names no filling adapter.
  void LogAdImpressionForAdmob(const sdk::admob::ResponseInfo& adResponseInfo, const sdk::admob::AdValue& adValue,
                               AdType adType);
  // From the MAX interstitial, rewarded, banner and MREC units' revenue handlers.
  void LogAdImpressionForMax(const sdk::max::AdInfo& adInfo, AdType adType);

  void Start() override;

 private:
  bool started_ = false;
};

void RegisterSolarEngineSetup();

}  // namespace vh::VelmoraPlugin
