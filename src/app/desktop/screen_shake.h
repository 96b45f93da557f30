#pragma once
// A haptic pulse on the desktop: the picture shakes briefly each time Device::vibrations() grows.
// Driven by game time, so a screenshot at a given time always shows the same offset.
#include <glm/glm.hpp>

namespace vh::desktop {

class ScreenShake {
 public:
  static constexpr double kDuration = 0.3;   // s
  static constexpr float kAmplitude = 0.012f;  // of the picture's height

  static constexpr float kLight = 0.3f;  // a light pulse's share of the full shake

  // Call once a frame with the device's pulse count and the game time (a new pulse shakes fully).
  void Update(int vibrations, double time);
  // A pulse of the front end's own haptics (app/common/haptic_cues.h): `strength` 0..1 of the shake.
  void Pulse(float strength, double time);
  // The picture's offset now, in pixels of a picture of the given height.
  [[nodiscard]] glm::vec2 Offset(double time, float pictureHeight) const;
  [[nodiscard]] bool active(double time) const { return started_ >= 0.0 && time - started_ < kDuration; }

 private:
  int seen_ = 0;  // pulses so far (a device starts with none)
  double started_ = -1.0;
  float strength_ = 1.0f;
};

}  // namespace vh::desktop
