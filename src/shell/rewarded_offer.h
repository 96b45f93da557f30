#pragma once
// The one pattern every rewarded offer in the game follows: with a rewarded ad ready, show it and
// grant the reward once it has been earned; otherwise switch on the shared panel that tells the
// player no rewarded video is available, and leave the offer open.
#include <functional>

namespace vh {

// True when an ad was asked to show. `grant` runs at most once, later, on the main thread, and only
// when the player earned the reward; it should hold its owner weakly, since the scene may be gone.
// An ad asked to show that then fails to open ends as no ad did: the panel opens and `notShown`
// (optional, held as weakly) runs, so the caller can put its offer back.
bool OfferRewardedVideo(std::function<void()> grant, std::function<void()> notShown = nullptr);

}  // namespace vh
