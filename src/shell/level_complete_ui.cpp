/*
 * Drives the panel from the stored heart value. Show empties the picture, fades the panel in and,
 * two seconds later, has ShowNextButton read the store and reveal either the next level's button
 * or the date's. Reward2x offers an ad whose reward, Money2x, adds a further step to the stored
 * heart. The store holds the progress and the image displays it, except in SaveFillValue, which
 * copies the image back.
 */
#include "shell/level_complete_ui.h"

#include <fmt/format.h>

#include "platform/core/reflection.h"
#include "platform/device/device.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/particle_image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "plugin/ads/in_game_ads.h"
#include "plugin/services/firebase_setup.h"
#include "shell/rewarded_offer.h"
#include "shell/saturating.h"
#include "shell/shell_log.h"
#include "shell/store_keys.h"

namespace vh {

void LevelCompleteUI::Start() {
  LoadFillValue();
  LevelCompleteCash->text = std::to_string(PlayerPrefs::Get(keys::Cash));
  Debug::Logf("---------Hear Fill Amount--------{}", LogNumber(PlayerPrefs::Get(keys::ImageFillValue)));
}

void LevelCompleteUI::LoadFillValue() {
  if (PlayerPrefs::Has(keys::ImageFillValue)) {
    HeartImageFiller->SetFillAmount(PlayerPrefs::Get(keys::ImageFillValue));
    Debug::Logf("Heart Fill Value{}", LogNumber(HeartImageFiller->fillAmount()));
  } else {
    // A missing key means no progress yet, so the picture starts empty without relying on the
    // key's default.
    HeartImageFiller->SetFillAmount(0.0f);
  }
}

void LevelCompleteUI::Show() {
  InGameAds::Instance().ShowMrecBanners();
  canvasGroup = GetComponent<CanvasGroup>();
  Tweens::Fade(*canvasGroup, 1.0f, kFadeTime).SetEase(Ease::Linear);
  canvasGroup->blocksRaycasts = true;
  // The celebration's fill tween then animates the heart up to the stored value.
  FillHeart();
  LevelCompleteCash->text = std::to_string(PlayerPrefs::Get(keys::Cash));
  cashParticles->Play();
  ShowDoubleRewardButtonAnimation();
  // A date level reports the current regular level's number.
  VelmoraPlugin::FirebaseSetup::Instance().LogEvent(LevelEventName(PlayerPrefs::Get(keys::CurrentLevel), "_Completed"));
  // The heart is read when the delay ends, not now, so a value stored in these two seconds still
  // counts.
  Invoke(&LevelCompleteUI::ShowNextButton, kNextButtonDelay);
}

// Only the picture goes to zero; the stored progress stays as it is.
void LevelCompleteUI::FillHeart() { HeartImageFiller->SetFillAmount(0.0f); }

void LevelCompleteUI::ShowDoubleRewardButtonAnimation() {
  // A loop count of -1 never ends: the button swings between its own scale and 0.9, half a second
  // each way.
  Tweens::Scale(Rewards2x->transform(), 0.9f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Debug::Log("Rewards 2x");
}

void LevelCompleteUI::ShowNextButton() {
  float heart = PlayerPrefs::Get(keys::ImageFillValue);
  Debug::Logf("Heart Value{}", LogNumber(heart));
  // Exactly 1.0: five completions from 0 add up to it in 32-bit floats, and a bonus above it
  // (1.2) does not count.
  if (heart != 1.0f) {
    Next->gameObject().SetActive(true);
    Debug::Logf("--Image Is UnFilled--{}", LogNumber(heart));
  } else {
    int status = SaturatingIncrement(PlayerPrefs::Get(keys::FriendStatus));
    PlayerPrefs::Set(keys::FriendStatus, status);
    // Status 1 picks name 0, status 2 picks name 1 and any other picks name 2, so a fifth full
    // heart reuses the third name.
    std::size_t pick = status == 1 ? 0 : status == 2 ? 1 : 2;
    if (pick < NameStatus.size()) {
      PlayerPrefs::Set(keys::Friend, NameStatus[pick]);
    } else {
      Debug::LogErrorf("LevelCompleteUI: no status name {} (the panel has {})", pick, NameStatus.size());
    }
    // Read back from the store, so a panel with too few names shows what the store already held.
    statusText->text = PlayerPrefs::Get(keys::Friend);
    Rewards2x->gameObject().SetActive(false);
    PlayerPrefs::Set(keys::Isdate, 1);
    // Counted from the panel's own field, not from the stored number: a field of 2 stores 3
    // however often this runs.
    PlayerPrefs::Set(keys::DateLevel, SaturatingIncrement(dateLevelNumber));
    // Next stays hidden: the only ways on are the date and the home button.
    SpecialDate->gameObject().SetActive(true);
    Debug::Log(fmt::format("--Image Is Filled--{}is date{}Date Level{}", LogNumber(heart), PlayerPrefs::Get(keys::Isdate),
                           PlayerPrefs::Get(keys::DateLevel)));
  }
  Debug::Log("ShowNextButton");
}

void LevelCompleteUI::Reward2x() {
  Ref<LevelCompleteUI> self(this);
  bool shown = OfferRewardedVideo(
      [self] {
        if (LevelCompleteUI* panel = self.get()) panel->Money2x();
      },
      [self] {
        // The ad did not open: the offer stays, as when there was no ad.
        if (LevelCompleteUI* panel = self.get()) panel->Rewards2x->gameObject().SetActive(true);
      });
  // Hidden only if the offer reports an ad; the second callback brings the button back when that
  // ad does not open.
  if (shown) Rewards2x->gameObject().SetActive(false);
  Device::Current().Vibrate();
}

// The reward is one heart step, so a stored 0.4 becomes 0.6; the cash is only read again.
// ShowNextButton is not called here, so a bonus taken after it has run leaves the choice of button
// as it was.
void LevelCompleteUI::Money2x() {
  // No clamp here: a bonus at a full heart stores 1.2, which the next completion clamps back.
  float heart = PlayerPrefs::Get(keys::ImageFillValue) + kHeartStep;
  PlayerPrefs::Set(keys::ImageFillValue, heart);
  Tweens::FillAmount(*HeartImageFiller, heart, kBonusFillTime).SetEase(Ease::Linear).SetDelay(kBonusFillDelay);
  Debug::Logf("---------Hear Fill Amount--------{}", LogNumber(heart));
  LevelCompleteCash->text = std::to_string(PlayerPrefs::Get(keys::Cash));
  Device::Current().Vibrate();
}

void LevelCompleteUI::SaveFillValue() {
  // Copies the picture, not the store: called during a fill tween it keeps the value of that
  // moment, and straight after FillHeart it writes 0.
  PlayerPrefs::Set(keys::ImageFillValue, HeartImageFiller->fillAmount());
  PlayerPrefs::Save();
}

float LevelCompleteUI::GetFillValue() const { return HeartImageFiller->fillAmount(); }

void LevelCompleteUI::HighVibration() { Device::Current().Vibrate(); }

void RegisterLevelCompleteUI() {
  auto& r = TypeRegistry::Get();
  // The times and the heart step are compile-time constants and not registered, so the scene
  // cannot change them.
  r.Register<LevelCompleteUI>("LevelCompleteUI")
      .Field("ClickImage", &LevelCompleteUI::ClickImage)
      .Field("HeartImage", &LevelCompleteUI::HeartImage)
      .Field("Friend", &LevelCompleteUI::Friend)
      .Field("HeartImageFiller", &LevelCompleteUI::HeartImageFiller)
      .Field("Rewards2x", &LevelCompleteUI::Rewards2x)
      .Field("Next", &LevelCompleteUI::Next)
      .Field("SpecialDate", &LevelCompleteUI::SpecialDate)
      .Field("LevelCompleteCash", &LevelCompleteUI::LevelCompleteCash)
      .Field("dateLevelNumber", &LevelCompleteUI::dateLevelNumber)
      .Field("statusText", &LevelCompleteUI::statusText)
      .Field("cashParticles", &LevelCompleteUI::cashParticles)
      .Field("canvasGroup", &LevelCompleteUI::canvasGroup)
      .Field("NameStatus", &LevelCompleteUI::NameStatus)
      .Property("GetFillValue", [](LevelCompleteUI& p) { return p.GetFillValue(); })
      .Handler("LoadFillValue", &LevelCompleteUI::LoadFillValue)
      .Handler("Show", &LevelCompleteUI::Show)
      .Handler("FillHeart", &LevelCompleteUI::FillHeart)
      .Handler("ShowDoubleRewardButtonAnimation", &LevelCompleteUI::ShowDoubleRewardButtonAnimation)
      .Handler("ShowNextButton", &LevelCompleteUI::ShowNextButton)
      .Handler("Reward2x", &LevelCompleteUI::Reward2x)
      .Handler("Money2x", &LevelCompleteUI::Money2x)
      .Handler("SaveFillValue", &LevelCompleteUI::SaveFillValue)
      // A button may be bound to it; the value it reads is the GetFillValue property.
      .HandlerFn("GetFillValue", [](LevelCompleteUI& p) { static_cast<void>(p.GetFillValue()); })
      .Handler("HighVibration", &LevelCompleteUI::HighVibration);
}

}  // namespace vh
