/*
 * Tracks only the playback clock of the effect: Play restarts it, Update advances it, and Stop
 * freezes it where it stands.
 */
#include "platform/ui/particle_image.h"

#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/reflection.h"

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
    // Keeps the overshoot so that cycles do not drift: with duration 1, a time of 1.25 becomes
    // 0.25.
    time_ = std::fmod(time_, duration);
  } else {
    // A zero duration would make fmod return NaN, so the time is held at the start.
    time_ = 0.0f;
  }
}

void RegisterParticleImage() {
  auto& r = TypeRegistry::Get();
  r.Register<ParticleImage>("ParticleImage")
      .Field("playOnAwake", &ParticleImage::playOnAwake)
      .Field("loop", &ParticleImage::loop)
      .Field("duration", &ParticleImage::duration)
      .Property("isPlaying", [](ParticleImage& p) { return p.isPlaying(); })
      .Handler("Play", &ParticleImage::Play)
      .Handler("Stop", &ParticleImage::Stop);
}

}  // namespace vh
