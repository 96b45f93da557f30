/*
 * Advances a percentage, shows it, and calls the host when it is full. Update runs Change,
 * WriteDisplay and the effect step in the order the style picks; controllers may also call these
 * parts themselves. VictoryBool and KissCompleted are latches that nothing here clears, so they
 * hold back repeated host calls. The UI methods dereference owner_ when they look up a reference,
 * so Bind or BindOwner must come first.
 */
#include "toolkit/kiss_meter.h"

#include "toolkit/level_result.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <string>
#include <tuple>

#include <fmt/format.h>

#include "platform/core/math.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vh {

void KissMeter::Update(float dt) {
  switch (style.display) {
    case KissMeterStyle::Display::AfterChange:
      Change(dt);
      WriteDisplay();
      // ShowEffects ends with MaybeHideHeart itself, so the other branch calls it only when the
      // images are off.
      if (style.effectImages) ShowEffects();
      else MaybeHideHeart();
      break;
    case KissMeterStyle::Display::AfterEffects:
      Change(dt);
      if (style.effectImages) ShowEffects();
      else MaybeHideHeart();
      WriteDisplay();
      break;
    case KissMeterStyle::Display::BeforeChange:
      // At 40 percent, rising 50 per second with dt 0.02, this frame shows 40 while the value
      // moves on to 41.
      WriteDisplay();
      Change(dt);
      if (style.effectImages) ShowEffects();
      else MaybeHideHeart();
      break;
  }
}

void KissMeter::Change(float dt) {
  if (held) Rise(dt);
  else if (style.drains) Fall(dt);
}

void KissMeter::Rise(float dt) {
  percentage = std::min(percentage + changeRateUp * dt, kFull);
  // The exact comparison works because std::min returns kFull itself once the sum reaches or
  // passes it.
  if (percentage == kFull) {
    // Played again on every held frame at 100, as the couple's animators expect.
    if (host_) host_->PlayVictoryAnimation();
    if (!VictoryBool) {
      // Set before the call so that a Victory() that fails on a missing reference is not retried
      // every frame.
      VictoryBool = true;
      if (host_) host_->Victory();
    }
  }
}

void KissMeter::RiseClamped(float dt) { percentage = std::min(percentage + changeRateUp * dt, kFull); }

bool KissMeter::DeclareVictoryAtFull() {
  // Expects a clamped value: a meter standing at 100.5 is not equal to kFull and returns false.
  if (percentage != kFull) return false;
  if (!VictoryBool) {
    // Latched before the claim, so a refused claim is not tried again; the method still returns
    // true because the meter is full.
    VictoryBool = true;
    // A level whose fail routine has started is not won by a meter that fills afterwards.
    if (host_ && (!owner_ || LevelResult::ClaimWin(*owner_))) host_->Victory();
  }
  return true;
}

void KissMeter::Fall(float dt) {
  percentage -= changeRateDown * dt;
  if (percentage < 0.0f) percentage = 0.0f;
}

void KissMeter::FormatPercent(float value, std::string& out) {
  std::array<char, 24> buf{};
  // format_to_n reports the untruncated length, hence the limit to the buffer size below.
  auto r = fmt::format_to_n(buf.data(), buf.size(), "{}%", math::RoundToInt(value));
  // assign() reuses the string's buffer: no allocation once it has held a text this long.
  out.assign(buf.data(), std::min<std::size_t>(r.size, buf.size()));
}

void KissMeter::WriteDisplay() {
  WriteText();
  WriteFill();
}

void KissMeter::WriteText() {
  if (!style.writesText) return;
  // The empty test covers the first write: textPercent_ starts at 0, so a meter starting at 0
  // would otherwise never format "0%".
  if (const int shown = math::RoundToInt(percentage); textBuffer_.empty() || shown != textPercent_) {
    textPercent_ = shown;
    FormatPercent(percentage, textBuffer_);
  }
  if (Text* text = Need(percentageText, *owner_, names.text ? names.text : "percentageText")) text->text.assign(textBuffer_);
}

void KissMeter::WriteFill() {
  if (Image* fill = Need(HeartFilller, *owner_, names.filler ? names.filler : "HeartFilller")) fill->SetFillAmount(percentage / 100.0f);
}

void KissMeter::ShowEffects(bool strict) {
  static constexpr std::array<float, 3> kSteps = {25.0f, 50.0f, 75.0f};
  static constexpr std::array<const char*, 3> kWords = {"Sweet", "Romantic", "Lovely"};
  auto reached = [&](float step) { return strict ? percentage > step : percentage >= step; };
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    // A list shorter than the steps skips both the image and its word. Nothing here switches an
    // image off, so it stays on when the meter drains below its step.
    if (!reached(kSteps[i]) || i >= ParticleImg.size()) continue;
    GameObject* image = NeedAt(ParticleImg, i, *owner_, names.effects ? names.effects : "ParticleImg");
    // The switch is idempotent and its word is logged on every frame above the step, as the
    // level's own diagnostics always did (the log keeps a bounded ring of lines, cheaply).
    if (image) image->SetActive(true);
    Debug::Log(kWords[i]);
  }
  if (reached(kFull) && ParticleImg.size() > 3) {
    if (GameObject* image = NeedAt(ParticleImg, 3, *owner_, names.effects ? names.effects : "ParticleImg")) image->SetActive(true);
  }
  MaybeHideHeart();
}

void KissMeter::MaybeHideHeart() {
  switch (style.heartHide) {
    case KissMeterStyle::HeartHide::Once:
      // Uses >= because RiseUnclamped can carry the value past 100. The latch is set before the
      // call, so HideHeart is not repeated on the next frame.
      if (percentage >= kFull && !KissCompleted) {
        KissCompleted = true;
        if (host_) host_->HideHeart();
      }
      break;
    case KissMeterStyle::HeartHide::EveryFrameWhileHeld:
      if (percentage >= kFull && held && host_) host_->HideHeart();
      break;
    case KissMeterStyle::HeartHide::None: break;
  }
}

void KissMeter::StartHeartBeat(float scale, float time, float delay) {
  // Stops the old beat before the icon lookup, so it ends even if the reference is empty.
  StopHeartBeat();
  Image* icon = Need(HeartAnimationImage, *owner_, "HeartAnimationImage");
  if (!icon) return;
  heartBeat_ = Tweens::Scale(icon->transform(), scale, time)
                   .SetEase(Ease::OutBounce)
                   .SetLoops(-1, LoopType::Restart)
                   .SetDelay(delay);
}

void KissMeter::StopHeartBeat() {
  heartBeat_.Kill();
  heartBeat_ = Tweener();
}

void KissMeter::HideHeartIcon() {
  LogHeartHide();
  HideHeartIconSilently();
}

void KissMeter::LogHeartHide() { Debug::Log("Hide Heart Animation Started"); }

void KissMeter::ResetHeartIconScale() {
  if (Image* icon = Need(HeartAnimationImage, *owner_, "HeartAnimationImage")) icon->transform().SetLocalScale(glm::vec3(1.0f));
}

void KissMeter::PopAndHideHeartIcon() {
  // The callbacks run after this method has returned, so they capture copies of the icon and owner
  // and not the meter. The pop runs from 0.1 to 0.2 s, and the shrink ends at about 0.7 s.
  Ref<Image> icon = HeartAnimationImage;
  if (!Need(icon, *owner_, "HeartAnimationImage")) return;
  Transform& t = icon->transform();
  Component* owner = owner_;
  Tweens::Scale(t, kHideHeartPopScale, kHideHeartPopTime)
      .SetEase(Ease::OutQuad)
      .SetDelay(kHideHeartPopDelay)
      .OnComplete(owner, [icon, owner] {
        // The icon may have been destroyed while the pop was running.
        if (!icon) return;
        Tweens::Scale(icon->transform(), 0.0f, kHideHeartShrinkTime).SetEase(Ease::OutQuad).OnComplete(owner, [icon] {
          if (icon) icon->gameObject().SetActive(false);
        });
      });
}

}  // namespace vh
