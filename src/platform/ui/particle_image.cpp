/*
 * Runs a play clock that Play resets to zero and Stop leaves where it stands.
 */
#include "platform/ui/particle_image.h"

#include <cmath>

#include "platform/core/clock.h"

namespace vh {

void ParticleImage::Play() {
  playing_ = true;
  time_ = 0.0f;
}

void ParticleImage::Stop() { playing_ = false; }

void ParticleImage::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleImage::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime();
  if (time_ < duration) return;
  if (!loop) {
    playing_ = false;
    time_ = duration;
  } else if (duration > 0.0f) {
    // Keeps the overshoot: 2.5 s with a duration of 1 gives 0.5.
    time_ = std::fmod(time_, duration);
  } else {
    // fmod by zero would give NaN.
    time_ = 0.0f;
  }
}

}  // namespace vh
