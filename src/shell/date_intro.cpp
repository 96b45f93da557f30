/*
 * Chooses between the two level roots of a date. Start either takes the car level at once or runs
 * a timed routine that swaps the phone for the chat and pops the bubbles. An answer then activates
 * one root and hides the chat and the intro. Only the kiss path writes the store, so after it a
 * later start skips the question.
 */
#include "shell/date_intro.h"

#include <nlohmann/json.hpp>

#include "platform/animation/rig.h"
#include "platform/core/clock.h"
#include "platform/core/missing_reference.h"
#include "platform/core/reflection.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "shell/rewarded_offer.h"
#include "shell/store_keys.h"

namespace vh {

void SpecialDateIntro::Start() {
  if (PlayerPrefs::Get(keys::DateLevel) == 1) {
    NoThanks();
    return;
  }
  // Zero scale first, so that the bubbles have something to grow from once StartPanel activates
  // them, two seconds in.
  for (auto& chunk : DilaogueChunks) chunk->transform().SetLocalScale(glm::vec3(0.0f));
  StartCoroutine(StartPanel());
}

void SpecialDateIntro::Update() {
  // The rig clamps its weight to 0..1, so the pose is fully applied within the first frames.
  LeftArm->weight = LeftArm->weight + changeRateUp * Time::deltaTime();
}

Routine SpecialDateIntro::StartPanel() {
  co_await Wait(0.5);
  co_await Wait(0.5);
  Iphone->SetActive(false);
  HangOutPanel->SetActive(true);
  co_await Wait(1.0);
  // All bubbles pop at the same moment.
  for (auto& chunk : DilaogueChunks) {
    chunk->gameObject().SetActive(true);
    Tweens::Scale(chunk->transform(), 1.0f, kPopTime).SetEase(Ease::OutFlash);
  }
}

void SpecialDateIntro::Ofcourse() {
  // Without a ready ad the unavailable panel shows and the question stays open.
  Ref<SpecialDateIntro> self(this);
  // The ad can outlast this component, so the callback holds a Ref and does nothing once it is
  // gone.
  OfferRewardedVideo([self] {
    if (SpecialDateIntro* intro = self.get()) intro->HangKissLevel();
  });
}

GameObject& SpecialDateIntro::LevelRoot(std::size_t i) const {
  return RefAt(Level, i, "SpecialDateIntro", "Level");
}

void SpecialDateIntro::HangKissLevel() {
  LevelRoot(0).SetActive(true);
  HangOutPanel->SetActive(false);
  Intro->SetActive(false);
  // Start tests for this 1, so unless the key changes first the next intro goes straight to
  // NoThanks.
  PlayerPrefs::Set(keys::DateLevel, 1);
  Debug::Log("Kiss Level");
}

// Leaves "DateLevel" untouched, so declining keeps whatever was stored.
void SpecialDateIntro::NoThanks() {
  LevelRoot(1).SetActive(true);
  HangOutPanel->SetActive(false);
  Intro->SetActive(false);
  Debug::Log("Car Level");
}

void RegisterSpecialDateIntro() {
  auto& r = TypeRegistry::Get();
  r.Register<SpecialDateIntro>("SpecialDateIntro")
      .Field("Iphone", &SpecialDateIntro::Iphone)
      .Field("HangOutPanel", &SpecialDateIntro::HangOutPanel)
      .Field("DilaogueChunks", &SpecialDateIntro::DilaogueChunks)
      .Field("LeftArm", &SpecialDateIntro::LeftArm)
      .Field("Level", &SpecialDateIntro::Level)
      .Field("Intro", &SpecialDateIntro::Intro)
      .Field("changeRateUp", &SpecialDateIntro::changeRateUp)
      .Field("IkWeightleft", &SpecialDateIntro::IkWeightleft)
      .Handler("Ofcourse", &SpecialDateIntro::Ofcourse)
      .Handler("HangKissLevel", &SpecialDateIntro::HangKissLevel)
      .Handler("NoThanks", &SpecialDateIntro::NoThanks);
}

}  // namespace vh
