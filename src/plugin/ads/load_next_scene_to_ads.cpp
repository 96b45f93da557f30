/*
 * Waits for the ad manager's ready event, shows the medium rectangle for 3 s, then restores the
 * banner and loads the configured scene.
 */
#include "plugin/ads/load_next_scene_to_ads.h"

#include "plugin/base/event_manager.h"
#include "plugin/ads/in_game_ads.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"

namespace vh::VelmoraPlugin {

void LoadNextSceneToAds::OnEnable() {
  // A connection that is already live is kept, so one event is not handled twice.
  if (!initialized_)
    initialized_ = EventManager::Connect<AdManagerInitializedEvent>(this, &LoadNextSceneToAds::OnAdManagerInitializedEvent);
}

void LoadNextSceneToAds::OnDisable() { initialized_.Disconnect(); }

void LoadNextSceneToAds::OnAdManagerInitializedEvent(const AdManagerInitializedEvent&) {
  InGameAds::Instance().ShowMrecBanners();
  // The string must match the handler name registered below.
  Invoke("LoadNextScene", 3.0f);
}

void LoadNextSceneToAds::LoadNextScene() {
  // Checked before the swap back, so with no name set neither the swap nor the load happens.
  if (nextSceneName.empty()) {
    Debug::LogError("Scene name is empty.");
    return;
  }
  InGameAds::Instance().HideMrecBanners();
  SceneManager::LoadScene(nextSceneName);
}

void RegisterLoadNextSceneToAds() {
  TypeRegistry::Get()
      .Register<LoadNextSceneToAds>("LoadNextSceneToAds")
      .Field("nextSceneName", &LoadNextSceneToAds::nextSceneName)
      .Handler("LoadNextScene", &LoadNextSceneToAds::LoadNextScene)
      .HandlerFn("OnAdManagerInitializedEvent",
                 [](LoadNextSceneToAds& c) { c.OnAdManagerInitializedEvent(AdEvents::AdManagerInitialized()); });
}

}  // namespace vh::VelmoraPlugin
