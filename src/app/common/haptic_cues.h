#pragma once
// The front ends' own haptics, from what the player sees: a light tick every kHoldInterval while a
// button is held (the kiss), a strong pulse as a result panel comes up (a win, a catch). The game's
// own Device::Vibrate() pulses stay as they are; these add the feel of the genre on top. Nothing
// while the player has switched vibration off (Device::hapticsEnabled).
#include "platform/core/runtime.h"

namespace vh {

enum class HapticPulse { None, Light, Strong };

class HapticCues {
 public:
  static constexpr double kHoldInterval = 0.5;  // s between light ticks while held
  static constexpr float kShownAlpha = 0.5f;    // a panel counts as up from this alpha

  // What the player sees this frame.
  struct Frame {
    double time = 0.0;       // s, game time
    bool enabled = true;     // the vibration switch
    bool holding = false;    // a button is held down
    float completeAlpha = 0.0f;  // the level complete panel's opacity
    float failAlpha = 0.0f;      // the level fail panel's opacity
  };
  [[nodiscard]] static Frame Read(Runtime& rt);

  // Call once a frame; the pulse to play now.
  HapticPulse Update(const Frame& f);

 private:
  double lastTick_ = -1.0;  // time of the last light tick of the current hold, -1: not holding
  bool completeUp_ = false, failUp_ = false;
};

}  // namespace vh
