#include "app/desktop/screen_shake.h"

#include <cmath>

namespace vh::desktop {

void ScreenShake::Update(int vibrations, double time) {
  if (vibrations > seen_) Pulse(1.0f, time);
  seen_ = vibrations;
}

void ScreenShake::Pulse(float strength, double time) {
  // A light tick does not cut a strong shake short.
  if (active(time) && strength < strength_) return;
  started_ = time;
  strength_ = strength;
}

glm::vec2 ScreenShake::Offset(double time, float pictureHeight) const {
  if (!active(time)) return glm::vec2(0.0f);
  auto t = static_cast<float>((time - started_) / kDuration);
  float fade = (1.0f - t) * (1.0f - t);
  float a = kAmplitude * strength_ * pictureHeight * fade;
  // Two incommensurate wobbles, so the shake does not look like a straight line.
  return {a * std::sin(t * 71.0f), a * 0.7f * std::sin(t * 53.0f + 1.3f)};
}

}  // namespace vh::desktop
