#include "toolkit/celebration_sequence.h"

#include <fmt/format.h>

#include "platform/audio/audio_source.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/ui_tweens.h"
#include "shell/store_keys.h"
#include "toolkit/kiss_meter.h"
#include "toolkit/level_result.h"

namespace vh {

namespace {
}  // namespace

// Every step first claims the level's win: once a fail routine of the level has started, the steps
// still pending do nothing (no jingle, no pay, no panel).
void CelebrationSequence::ScheduleSuccessHeart(float delay) {
  if (!LevelResult::ClaimWin(*owner_)) return;
  owner_->Invoke("ShowSuccessHeart", delay);
}

void CelebrationSequence::ShowSuccessHeart() {
  if (!LevelResult::ClaimWin(*owner_)) return;
  Hook(CelebrationHook::ShowingSuccessHeart);
  if (AudioSource* jingle = Need(SuccessSound, *owner_, "SuccessSound")) jingle->Play();
  if (meterToHide) meterToHide->SetActive(false);
  Image* image = Need(Successimage, *owner_, "Successimage");
  if (image) {
    image->transform().SetLocalScale(glm::vec3(kHeartStartScale));
    image->gameObject().SetActive(true);
  }
  if (ParticleImage* particles = Need(SuccessParticles, *owner_, "SuccessParticles")) particles->Play();
  owner_->Invoke("HideSuccessParticle", kParticleTime);
  if (!image) return;  // no heart to pop: the chain that leads to the reward step cannot run
  Tweens::Scale(image->transform(), 1.0f, kPopTime).SetEase(Ease::OutBounce).OnComplete(owner_, [this] {
    ShowSucceessHeartHideAnimation();
  });
}

void CelebrationSequence::HideSuccessParticle() {
  if (ParticleImage* particles = Need(SuccessParticles, *owner_, "SuccessParticles")) particles->Stop();
  Debug::Log("Success Particle Stop----");
}

void CelebrationSequence::ShowSucceessHeartHideAnimation() {
  Component* owner = owner_;
  Ref<Image> image = Successimage;
  if (!Need(image, *owner_, "Successimage")) return;
  Tweens::Scale(image->transform(), kHidePopScale, kHidePopTime)
      .SetEase(Ease::OutQuad)
      .SetDelay(kHideDelay)
      .OnComplete(owner, [this, owner, image] {
        if (!image) return;
        Tweens::Scale(image->transform(), 0.0f, kShrinkTime)
            .SetEase(Ease::OutQuad)
            .SetDelay(kShrinkDelay)
            .OnComplete(owner, [this] { RewardStep(); });
      });
}

void CelebrationSequence::LogHeartValue(std::string_view prefix) {
  Debug::Logf("{}{}", prefix, FormatFloat(PlayerPrefs::Get(keys::ImageFillValue)));
}

void CelebrationSequence::AddHeartProgress() {
  // The image clamps the sum to [0, 1]; what it holds is what is stored, so five wins from 0 store
  // exactly 1.0 and later wins stay there.
  Image& filler = *panel().HeartImageFiller;
  filler.SetFillAmount(PlayerPrefs::Get(keys::ImageFillValue) + kHeartStep);
  PlayerPrefs::Set(keys::ImageFillValue, filler.fillAmount());
}

void CelebrationSequence::PayCash(CashRule rule) {
  if (rule == CashRule::Set100) PlayerPrefs::Set(keys::Cash, kCashReward);
  else PlayerPrefs::Set(keys::Cash, PlayerPrefs::Get(keys::Cash) + kCashReward);
}

void CelebrationSequence::ShowPanel() { panel().Show(); }

void CelebrationSequence::TweenHeartFill() {
  // Show() has just set the heart to 0, so the heart visibly fills up to the new progress.
  Tweens::FillAmount(*panel().HeartImageFiller, PlayerPrefs::Get(keys::ImageFillValue), kFillTime)
      .SetEase(Ease::Linear)
      .SetDelay(kFillDelay);
}

void CelebrationSequence::RewardStep() {
  if (!LevelResult::ClaimWin(*owner_)) return;
  constexpr std::string_view kHeartLine = "Heart Image Value----";
  switch (style.reward) {
    case RewardVariant::R1:
    case RewardVariant::R4: {
      const bool logs = style.reward == RewardVariant::R1;
      if (logs) LogHeartValue(kHeartLine);
      AddHeartProgress();
      PayCash(style.cash);
      ShowPanel();
      TweenHeartFill();
      owner_->Invoke("ShowLevelCompleteDialog", kDialogDelay);
      if (logs) LogHeartValue(kHeartLine);
      break;
    }
    case RewardVariant::R2:
      if (ambience) ambience->Pause();
      SuccessSound->Play();
      LogHeartValue(kHeartLine);
      AddHeartProgress();
      PayCash(style.cash);
      ShowPanel();
      TweenHeartFill();
      LogHeartValue("Heart Image Value Level 3----");
      break;
    case RewardVariant::R3:
      PayCash(CashRule::Add100);
      Debug::Logf("Total Cash Level 04{}", PlayerPrefs::Get(keys::Cash));
      // The panel opens before the heart is set, so it already shows the new value and the fill
      // tween below has nothing left to animate.
      ShowPanel();
      LogHeartValue(kHeartLine);
      AddHeartProgress();
      Hook(CelebrationHook::HudCleanUp);
      TweenHeartFill();
      owner_->Invoke("ShowLevelCompleteDialog", kDialogDelay);
      LogHeartValue(kHeartLine);
      break;
    case RewardVariant::R5:
      // The panel reads the balance before the write below, so it shows the old balance.
      ShowPanel();
      Hook(CelebrationHook::PanelShown);
      LogHeartValue(kHeartLine);
      AddHeartProgress();
      PayCash(CashRule::Set100);
      Hook(CelebrationHook::HudCleanUp);
      TweenHeartFill();
      owner_->Invoke("ShowLevelCompleteDialog", kDialogDelay);
      LogHeartValue(kHeartLine);
      break;
    case RewardVariant::R6:
      AddHeartProgress();
      PayCash(style.cash);
      Hook(CelebrationHook::HoldFillerOff);
      ShowPanel();
      TweenHeartFill();
      Hook(CelebrationHook::SneakCleanUp);
      LogHeartValue("Sneak Controller Heart Value");
      owner_->Invoke("ShowLevelCompleteDialog", kDialogDelay);
      break;
  }
}

void CelebrationSequence::ShowLevelCompleteDialog() {
  if (!LevelResult::ClaimWin(*owner_)) return;
  if (GameObject* complete = Need(LevelComplete, *owner_, "LevelComplete")) complete->SetActive(true);
  Hook(CelebrationHook::LevelCompleteDialog);
}

}  // namespace vh
