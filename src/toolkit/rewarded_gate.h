#pragma once
// A choice that a rewarded video unlocks, continued on the level that offered it.
//
// With no rewarded video ready the shared "no video" panel shows and nothing else changes: the
// pressed button stays for another try. Otherwise the ad shows, and the continuation runs once the
// ad manager reports the reward; a video closed early never reports one, so nothing runs. Pressing
// again while the ad is pending hands the manager a new continuation, which replaces the old one.
//
// The reward arrives later, after the ad closes, and the level may be gone by then (the scene
// reloaded) or switched off. The gate holds its level weakly: such a late reward is dropped with a
// log line naming the level and the continuation, and never reaches a destroyed object.
//
// Any level can use it: a phone chat's yes answer, a car level's bonus, an outfit.
#include <functional>
#include <string>
#include <utility>

#include "platform/core/component.h"

namespace vh {

// `continuation` names what runs on the reward (for the log line). True when an ad was asked to show.
bool OfferRewardedGate(Component& level, std::string continuation, std::function<void()> onReward);

// The same with a handler of the level as the continuation.
template <class T>
bool OfferRewardedGate(T& level, void (T::*continuation)(), std::string name) {
  Ref<T> self(&level);
  return OfferRewardedGate(level, std::move(name), [self, continuation] {
    if (T* l = self.get()) (l->*continuation)();
  });
}

}  // namespace vh
