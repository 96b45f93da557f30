#pragma once
// A small component for the UI example scene: a hold-to-fill meter worked by a button's press and
// release, with a slider for its rate and a particle burst when it is full.
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/particle_image.h"

namespace vh {

class HoldMeter : public Component {
 public:
  Ref<Image> fill;
  Ref<ParticleImage> sparkles;
  float rate = 0.5f;  // fill per second while held
  bool held = false;
  bool full = false;
  int clicks = 0;
  int resets = 0;

  void Update() override;
  void Hold();
  void Let();
  void Click();
  void Reset();
  void SetRate(float perSecond);
  // The meter's fill, 0..1.
  [[nodiscard]] float level() const { return fill ? fill->fillAmount() : 0.0f; }
};

void RegisterExampleUiComponents();

}  // namespace vh
