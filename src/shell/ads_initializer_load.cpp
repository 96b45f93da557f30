#include "shell/ads_initializer_load.h"

#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"

namespace vh {

void AdsInitializerLoad::Start() {
  Tweens::FillAmount(*slider, 1.0f, kBootSeconds).SetEase(Ease::Linear);
  Invoke(&AdsInitializerLoad::AdSceneLoad, kBootSeconds);
}

void AdsInitializerLoad::AdSceneLoad() { SceneManager::LoadScene("Ads_Initializer"); }

}  // namespace vh
