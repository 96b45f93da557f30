#pragma once
// Swaps the banner for the medium rectangle while the object it sits on is enabled.
#include "platform/core/component.h"

namespace vh::VelmoraPlugin {

class ShowRectBannersAds final : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

void RegisterShowRectBannersAds();

}  // namespace vh::VelmoraPlugin
