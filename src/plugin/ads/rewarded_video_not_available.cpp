#include "plugin/ads/rewarded_video_not_available.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"

namespace vh::VelmoraPlugin {

void RewardedVideoNotAvailable::Awake() {
  instance = this;
  runtime().DontDestroyOnLoad(gameObject());
}

void RewardedVideoNotAvailable::Home() {
  if (GameObject* panel = rewardedVideoPanel.get()) panel->SetActive(false);
  // Nothing is unlocked, paid or advanced: the offer stays where it was for the next visit.
  if (Object::Resolve(homeOwner_) && homeAction_) homeAction_();
}

void RewardedVideoNotAvailable::SetHomeAction(const Component& owner, std::function<void()> action) {
  homeOwner_ = owner.handle();
  homeAction_ = std::move(action);
}

void RegisterRewardedVideoNotAvailable() {
  TypeRegistry::Get()
      .Register<RewardedVideoNotAvailable>("RewardedVideoNotAvailable")
      .Field("rewardedVideoPanel", &RewardedVideoNotAvailable::rewardedVideoPanel)
      .Handler("Home", &RewardedVideoNotAvailable::Home);
}

}  // namespace vh::VelmoraPlugin
