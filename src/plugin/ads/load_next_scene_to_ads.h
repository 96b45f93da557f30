#pragma once
// Leaves the ad-initialiser scene once the ad manager has finished its start-up: on
// AdManagerInitializedEvent it swaps the banner for the medium rectangle, and 3 s later swaps back
// and loads nextSceneName. It listens only while enabled.
#include <string>

#include "plugin/base/game_events.h"
#include "platform/core/component.h"

namespace vh::VelmoraPlugin {

class LoadNextSceneToAds final : public Component {
 public:
  std::string nextSceneName;

  void OnEnable() override;
  void OnDisable() override;
  ~LoadNextSceneToAds() override;

  void OnAdManagerInitializedEvent(const AdManagerInitializedEvent& adManagerInitializedEvent);
  void LoadNextScene();
};

void RegisterLoadNextSceneToAds();

}  // namespace vh::VelmoraPlugin
