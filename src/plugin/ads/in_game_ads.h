#pragma once
// The game's hook that swaps the banner for the medium rectangle while an overlay (a result screen,
// a character panel) is up, and back afterwards. It always talks to the hybrid manager; which ads
// really show follows the units' switches ("Show_Ads", "Enable_Extra_Ads_Android").
//
//   InGameAds::Instance().ShowMrecBanners();   // overlay up
//   InGameAds::Instance().HideMrecBanners();   // overlay gone
#include "plugin/base/singelton.h"

namespace vh {

class InGameAds final : public Singelton<InGameAds> {
 public:
  // HandleBanner(Hide), then HandleMRec(Show).
  void ShowMrecBanners();
  // HandleBanner(Show), then HandleMRec(Hide).
  void HideMrecBanners();
};

void RegisterInGameAds();

}  // namespace vh
