/*
 * Handles the aftermath of an offered rewarded video and the Home button of the unavailable panel.
 * A close event on the bus schedules a delayed check, which shows the message only if
 * offerPending_ is still set. The Home action is static, so it is shared by every instance.
 */
#include "plugin/ads/rewarded_video_not_available.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "plugin/base/event_manager.h"

namespace vh::VelmoraPlugin {

void RewardedVideoNotAvailable::Awake() {
  instance = this;
  runtime().DontDestroyOnLoad(gameObject());
  closed_ = EventManager::Connect<RewardedVideoClosedEvent>(this, &RewardedVideoNotAvailable::OnRewardedVideoClosed);
}

void RewardedVideoNotAvailable::OnDestroy() { closed_.Disconnect(); }

void RewardedVideoNotAvailable::OnRewardedVideoClosed(const RewardedVideoClosedEvent&) {
  if (offerPending_) Invoke("NoRewardCheck", kRewardGrace);
}

void RewardedVideoNotAvailable::NoRewardCheck() {
  // A reward within the grace period ends here: close at 10.0 s, OfferRewarded at 10.4 s, check at
  // about 11.0 s finds the flag cleared.
  if (!offerPending_) return;
  // Cleared so that a second check, scheduled by a repeated close, does nothing.
  offerPending_ = false;
  Debug::Log("Rewarded video closed before its end: no reward");
  if (GameObject* message = noRewardMessage.get()) message->SetActive(true);
}

void RewardedVideoNotAvailable::Home() {
  if (GameObject* panel = rewardedVideoPanel.get()) panel->SetActive(false);
  // Nothing is unlocked, paid or advanced: the offer stays where it was for the next visit.
  if (Object::Resolve(homeOwner_) && homeAction_) homeAction_();
}

// Keeps the owner's handle, not a pointer, so Home can skip a stored action whose owner is gone.
void RewardedVideoNotAvailable::SetHomeAction(const Component& owner, std::function<void()> action) {
  homeOwner_ = owner.handle();
  homeAction_ = std::move(action);
}

void RegisterRewardedVideoNotAvailable() {
  // The name "NoRewardCheck" must stay equal to the string given to Invoke.
  TypeRegistry::Get()
      .Register<RewardedVideoNotAvailable>("RewardedVideoNotAvailable")
      .Field("rewardedVideoPanel", &RewardedVideoNotAvailable::rewardedVideoPanel)
      .Field("noRewardMessage", &RewardedVideoNotAvailable::noRewardMessage)
      .Handler("Home", &RewardedVideoNotAvailable::Home)
      .Handler("NoRewardCheck", &RewardedVideoNotAvailable::NoRewardCheck);
}

}  // namespace vh::VelmoraPlugin
