#pragma once
// The one pattern every rewarded offer in the game follows: with a rewarded ad ready, show it and
// grant the reward once it has been earned; otherwise switch on the shared panel that tells the
// player no rewarded video is available, and leave the offer open.
#include <functional>

namespace vh {

// True when an ad was asked to show. `grant` runs at most once, later, on the main thread, and only
// when the player earned the reward; it should hold its owner weakly, since the scene may be gone.
bool OfferRewardedVideo(std::function<void()> grant);

}  // namespace vh
