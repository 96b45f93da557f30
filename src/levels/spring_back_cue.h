#pragma once
// A cue for a gift that springs back: an item dropped off the table returns to where it started,
// which reads as nothing happening. As it springs back this shows `hint` (a line saying where to drop
// it) for kShowTime and plays `sound`. It only watches the items; what they do is theirs.
#include <vector>

#include "levels/gift_packing.h"
#include "platform/audio/audio_source.h"

namespace vh {

class SpringBackCue : public Component {
 public:
  static constexpr float kShowTime = 1.5f;  // s the hint stays up
  static constexpr float kNearHome = 0.05f;  // units from the spring-back point that count as there

  std::vector<Ref<GiftPackingLevel>> items;
  Ref<GameObject> hint;
  Ref<AudioSource> sound;

  void Update() override;
  [[nodiscard]] int cues() const { return cues_; }

 private:
  std::vector<bool> wasPicked_;
  float shownFor_ = -1.0f;  // s since the hint came up, -1: down
  int cues_ = 0;
};

// Registers SpringBackCue with the type registry.
void RegisterSpringBackCue();

}  // namespace vh
