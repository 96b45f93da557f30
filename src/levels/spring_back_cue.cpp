/*
 * Detects the frame in which an item goes from picked to not picked near its return point, then
 * runs a timed hint and a sound.
 */
#include "levels/spring_back_cue.h"

#include <glm/geometric.hpp>

#include "platform/core/clock.h"
#include "platform/core/reflection.h"

namespace vh {

void SpringBackCue::Update() {
  // New entries start as not picked, so an item added later cannot trigger a cue before it has
  // been picked up.
  wasPicked_.resize(items.size(), false);
  for (std::size_t i = 0; i < items.size(); ++i) {
    GiftPackingLevel* item = items[i].get();
    if (!item) continue;
    const bool picked = item->isPicked;
    if (wasPicked_[i] && !picked) {
      const glm::vec3 home = item->originalPosition + glm::vec3(0.0f, GiftPackingLevel::kReturnLift, 0.0f);
      // Seen a frame later at most, after a physics step or two of settling.
      if (glm::distance(item->transform().position(), home) < kNearHome) {
        ++cues_;
        // Restarts the timer, so a second return while the hint is up gives it the full time
        // again.
        shownFor_ = 0.0f;
        if (hint) hint->SetActive(true);
        if (sound) sound->Play();
      }
    }
    wasPicked_[i] = picked;
  }
  if (shownFor_ >= 0.0f) {
    shownFor_ += Time::deltaTime();
    if (shownFor_ >= kShowTime) {
      shownFor_ = -1.0f;
      if (hint) hint->SetActive(false);
    }
  }
}

void RegisterSpringBackCue() {
  TypeRegistry::Get()
      .Register<SpringBackCue>("SpringBackCue")
      .Field("items", &SpringBackCue::items)
      .Field("hint", &SpringBackCue::hint)
      .Field("sound", &SpringBackCue::sound)
      .Property("cues", [](SpringBackCue& c) { return c.cues(); });
}

}  // namespace vh
