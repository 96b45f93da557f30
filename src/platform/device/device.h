#pragma once
// Device services: network reachability, app foreground/background, opening URLs, keeping the
// screen awake and haptic pulses. The runner sets them from scripts; the desktop from the window.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/subsystem.h"

namespace vh {

class Runtime;

enum class NetworkReachability : std::uint8_t {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

// Opens a URL outside the game. The desktop passes it as one argument to a fixed program (never a
// shell); headless runs only record it.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool Open(const std::string& url) = 0;
};

class Device final : public Subsystem {
 public:
  explicit Device(Runtime& runtime) : runtime_(runtime) {}

  // The device of the running runtime (created on first use).
  static Device& Current();

  [[nodiscard]] NetworkReachability internetReachability() const { return reachability_; }
  void SetReachability(NetworkReachability r) { reachability_ = r; }

  // Sends OnApplicationPause to every active component when the state changes; listeners (the SDK
  // simulations) hear it first.
  void SetAppPaused(bool paused);
  [[nodiscard]] bool appPaused() const { return paused_; }
  using PauseListener = void (*)(void* user, bool paused);
  void AddPauseListener(void* user, PauseListener fn) { pauseListeners_.push_back({user, fn}); }
  void RemovePauseListener(void* user);

  // Only http and https URLs are opened; anything else is refused and logged.
  bool OpenURL(const std::string& url);
  void SetUrlOpener(UrlOpener* opener) { opener_ = opener; }
  [[nodiscard]] const std::vector<std::string>& openedUrls() const { return opened_; }

  void SetKeepScreenOn(bool on) { keepScreenOn_ = on; }
  [[nodiscard]] bool keepScreenOn() const { return keepScreenOn_; }

  // One heavy haptic pulse; the desktop shakes the screen briefly. While haptics are off (the
  // player's setting) a pulse is dropped and not counted.
  void Vibrate();
  [[nodiscard]] int vibrations() const { return vibrations_; }
  void SetHapticsEnabled(bool on) { haptics_ = on; }
  [[nodiscard]] bool hapticsEnabled() const { return haptics_; }

  void Report(nlohmann::json& out) const override;

 private:
  Runtime& runtime_;
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  bool paused_ = false;
  bool keepScreenOn_ = false;
  int vibrations_ = 0;
  bool haptics_ = true;
  UrlOpener* opener_ = nullptr;
  std::vector<std::string> opened_;
  std::vector<std::pair<void*, PauseListener>> pauseListeners_;
};

}  // namespace vh
