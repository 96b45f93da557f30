#pragma once
// The full-screen requests both ad managers serve the same way. Each manager keeps its own tier
// tables, switches and log gate; these run the shared steps on it.
#include <functional>
#include <string_view>

namespace vh::VelmoraPlugin {

// Tries the high tier, then the low one; logs which was asked to show, or that none was.
template <class Manager>
bool ShowFirstTier(Manager& m, bool (Manager::*hi)(), bool (Manager::*lo)(), std::string_view hiLine,
                   std::string_view loLine, std::string_view noneLine) {
  if ((m.*hi)()) {
    m.Log(hiLine);
    return true;
  }
  if ((m.*lo)()) {
    m.Log(loLine);
    return true;
  }
  m.Log(noneLine);
  return false;
}

// A rewarded request: the caller's continuation waits for the bus's answer while a unit shows (a
// later request replaces it); with no unit to show it is dropped at once.
template <class Manager>
void ServeRewarded(Manager& m, std::function<void()> callback) {
  m._rewardedAdCompletedCallBackDelegate = std::move(callback);
  if (!ShowFirstTier(m, &Manager::CallShowRewardedHi, &Manager::CallShowRewardedLo, "Rewarded Hi Show Called.",
                     "Rewarded Lo Show Called.", "No Rewarded Found and Called."))
    m._rewardedAdCompletedCallBackDelegate = nullptr;
}

// The reward was earned: the continuation is taken out before it runs, so one that asks for the
// next rewarded ad keeps its new continuation, and it runs at most once.
template <class Manager>
void CompleteReward(Manager& m) {
  m.OnRewardedVideoCompleted.Invoke();
  std::function<void()> callback = std::move(m._rewardedAdCompletedCallBackDelegate);
  m._rewardedAdCompletedCallBackDelegate = nullptr;
  if (callback) callback();
}

}  // namespace vh::VelmoraPlugin
