/*
 * Runs the boot bar: a linear fill tween and a delayed scene load start together and share the
 * same five-second constant, so the bar reaches full just as the next scene is requested.
 */
#include "shell/ads_initializer_load.h"

#include "platform/core/reflection.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"

namespace vh {

void AdsInitializerLoad::Start() {
  Tweens::FillAmount(*slider, 1.0f, kBootSeconds).SetEase(Ease::Linear);
  Invoke(&AdsInitializerLoad::AdSceneLoad, kBootSeconds);
}

void AdsInitializerLoad::AdSceneLoad() { SceneManager::LoadScene("Ads_Initializer"); }

void RegisterAdsInitializerLoad() {
  auto& r = TypeRegistry::Get();
  r.Register<AdsInitializerLoad>("AdsInitializerLoad")
      .Field("slider", &AdsInitializerLoad::slider)
      .Handler("AdSceneLoad", &AdsInitializerLoad::AdSceneLoad);
}

}  // namespace vh
