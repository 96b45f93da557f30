#pragma once
// A particle effect drawn on a canvas (hearts bursting behind a meter). It plays for `duration`
// seconds, or on and on when it loops; switching its object on plays it when playOnAwake is set, and
// switching it off stops it.
#include "platform/core/component.h"

namespace vh {

class ParticleImage : public Component {
 public:
  bool playOnAwake = true;
  bool loop = true;
  float duration = 1.0f;  // s, one cycle

  void Play();
  void Stop();
  [[nodiscard]] bool isPlaying() const { return playing_; }
  [[nodiscard]] float time() const { return time_; }  // s into the current cycle

  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void Update() override;

 private:
  bool playing_ = false;
  float time_ = 0.0f;
};

// Registers ParticleImage with the type registry.
void RegisterParticleImage();

}  // namespace vh
