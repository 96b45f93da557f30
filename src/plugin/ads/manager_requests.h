#pragma once
// The full-screen requests both ad managers serve the same way. Each manager keeps its own tier
// tables, switches and log gate; these run the shared steps on it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "plugin/base/event_manager.h"
#include "platform/core/routine.h"
#include "platform/sdk/admob.h"
#include "plugin/services/remote_config.h"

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
// later request replaces it); with no unit to show it is dropped at once. `notShown` runs instead if
// the ad that was asked to show then fails to open: the caller learns it has no ad after all.
template <class Manager>
void ServeRewarded(Manager& m, std::function<void()> callback, std::function<void()> notShown = nullptr) {
  m._rewardedAdCompletedCallBackDelegate = std::move(callback);
  m._rewardedAdNotShownCallBack = std::move(notShown);
  if (!ShowFirstTier(m, &Manager::CallShowRewardedHi, &Manager::CallShowRewardedLo, "Rewarded Hi Show Called.",
                     "Rewarded Lo Show Called.", "No Rewarded Found and Called.")) {
    m._rewardedAdCompletedCallBackDelegate = nullptr;
    m._rewardedAdNotShownCallBack = nullptr;
  }
}

// The reward was earned: the continuation is taken out before it runs, so one that asks for the
// next rewarded ad keeps its new continuation, and it runs at most once.
template <class Manager>
void CompleteReward(Manager& m) {
  m.OnRewardedVideoCompleted.Invoke();
  std::function<void()> callback = std::move(m._rewardedAdCompletedCallBackDelegate);
  m._rewardedAdCompletedCallBackDelegate = nullptr;
  m._rewardedAdNotShownCallBack = nullptr;
  if (callback) callback();
}

// The rewarded ad asked to show failed to open: no reward can come; the caller hears it once.
template <class Manager>
void FailReward(Manager& m) {
  m._rewardedAdCompletedCallBackDelegate = nullptr;
  std::function<void()> notShown = std::move(m._rewardedAdNotShownCallBack);
  m._rewardedAdNotShownCallBack = nullptr;
  if (notShown) notShown();
}

// The start-up hand-over: 3 s plus the remote "Ad_Manager_Loading_Time", an app-open attempt, 0.1 s,
// then AdManagerInitializedEvent; offline, the event alone after 0.25 s.
template <class Manager>
Routine HandOverToNextScene(Manager& m, bool byPassLoadingTime) {
  if (byPassLoadingTime) {
    co_await Wait(0.25);
    EventManager::RaiseEvent(AdEvents::AdManagerInitialized());
    co_return;
  }
  co_await Wait(3.0);
  std::int64_t published = RemoteConfig::Instance().GetRemoteConfigLong("Ad_Manager_Loading_Time", 0);
  // The low 32 bits, as a whole number of seconds.
  auto seconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(published) & 0xffffffffu));
  m._nextSceneLoadingTime = static_cast<float>(seconds);
  co_await Wait(m._nextSceneLoadingTime);
  m.ShowSplash();
  co_await Wait(0.1);
  EventManager::RaiseEvent(AdEvents::AdManagerInitialized());
}

// The app came back to the foreground: an app-open ad 0.1 s later, unless it is the return from the
// ad that sent the app away.
template <class Manager>
void ForegroundChanged(Manager& m, sdk::admob::AppState state) {
  m.Log("App State changed to : " + std::string(sdk::admob::ToString(state)));
  if (state != sdk::admob::AppState::Foreground) return;
  if (m.IsAppInBackgroundForShowingAds) {
    m.IsAppInBackgroundForShowingAds = false;  // the return from the ad itself
    return;
  }
  m.Log("Splash Called From OnAppStateChanged");
  m.Invoke("ShowSplash", 0.1f);
}

}  // namespace vh::VelmoraPlugin
