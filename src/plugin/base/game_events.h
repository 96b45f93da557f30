#pragma once
// Events of the plugin's bus. They carry no data; only their type matters. Raisers pass the shared
// instances of AdEvents, so nothing is allocated per raise.

namespace vh::VelmoraPlugin {

struct GameEvent {
  virtual ~GameEvent() = default;
};

struct AdManagerInitializedEvent final : GameEvent {};
struct RewardedVideoCompletedEvent final : GameEvent {};
struct RewardedVideoNotCompletedEvent final : GameEvent {};
struct RewardedVideoShowing final : GameEvent {};
// A rewarded video left the screen (closed, watched or not). The reward, if earned, may come just
// before or just after it.
struct RewardedVideoClosedEvent final : GameEvent {};

// One shared instance of each event, created together on first use, alive for the whole process.
struct AdEvents {
  static AdEvents& Get() {
    static AdEvents events;
    return events;
  }
  AdManagerInitializedEvent adManagerInitializedEvent;
  RewardedVideoCompletedEvent rewardedVideoCompletedEvent;
  RewardedVideoNotCompletedEvent rewardedVideoNotCompletedEvent;
  RewardedVideoShowing rewardedVideoShowing;
  RewardedVideoClosedEvent rewardedVideoClosedEvent;

  static AdManagerInitializedEvent& AdManagerInitialized() { return Get().adManagerInitializedEvent; }
  static RewardedVideoCompletedEvent& RewardedVideoCompleted() { return Get().rewardedVideoCompletedEvent; }
  static RewardedVideoNotCompletedEvent& RewardedVideoNotCompleted() { return Get().rewardedVideoNotCompletedEvent; }
  static RewardedVideoShowing& RewardedShowing() { return Get().rewardedVideoShowing; }
  static RewardedVideoClosedEvent& RewardedVideoClosed() { return Get().rewardedVideoClosedEvent; }
};

}  // namespace vh::VelmoraPlugin
