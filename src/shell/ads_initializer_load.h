#pragma once
// The boot scene's loader: fills the boot bar over 5 s, then hands over to the ad start-up scene.
#include "platform/core/runtime.h"

namespace vh {

class Image;

class AdsInitializerLoad : public Component {
 public:
  static constexpr float kBootSeconds = 5.0f;  // s

  Ref<Image> slider;  // boot progress, fill 0..1

  void Start() override;
  // Loads "Ads_Initializer".
  void AdSceneLoad();
};

// Registers AdsInitializerLoad with the type registry.
void RegisterAdsInitializerLoad();

}  // namespace vh
