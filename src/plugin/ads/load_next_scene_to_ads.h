#pragma once
// Leaves the ad-initialiser scene once the ad manager has finished its start-up: on
// AdManagerInitializedEvent it swaps the banner for the medium rectangle, and 3 s later swaps back
// and loads nextSceneName. It listens only while enabled.
#include <string>

#include "plugin/base/game_events.h"
#include "platform/core/component.h"
#include "platform/core/connection.h"

namespace vh::VelmoraPlugin {

class LoadNextSceneToAds final : public Component {
 public:
  std::string nextSceneName;

  void OnEnable() override;
  void OnDisable() override;

  void OnAdManagerInitializedEvent(const AdManagerInitializedEvent& adManagerInitializedEvent);
  void LoadNextScene();

 private:
  // On the bus while enabled; the bus outlives every scene, and a component deleted without
  // OnDisable (the end of a run) leaves it with this connection.
  Connection initialized_;
};

void RegisterLoadNextSceneToAds();

}  // namespace vh::VelmoraPlugin
