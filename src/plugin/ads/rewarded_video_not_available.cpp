/*
 * Publishes the object that woke last as instance, keeps its game object alive across scene loads,
 * and registers the type with its rewardedVideoPanel field for reflection.
 */
#include "plugin/ads/rewarded_video_not_available.h"

#include <nlohmann/json.hpp>

#include "platform/core/reflection.h"
#include "platform/core/runtime.h"

namespace vh::VelmoraPlugin {

void RewardedVideoNotAvailable::Awake() {
  instance = this;
  runtime().DontDestroyOnLoad(gameObject());
}

void RegisterRewardedVideoNotAvailable() {
  TypeRegistry::Get()
      .Register<RewardedVideoNotAvailable>("RewardedVideoNotAvailable")
      .Field("rewardedVideoPanel", &RewardedVideoNotAvailable::rewardedVideoPanel);
}

}  // namespace vh::VelmoraPlugin
