/*
 * Read samples the scene into a Frame, and Update compares it with the state kept from earlier
 * frames to choose at most one pulse.
 */
#include "app/common/haptic_cues.h"

#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "shell/level_complete_ui.h"
#include "shell/level_fail_ui.h"

namespace vh {

HapticCues::Frame HapticCues::Read(Runtime& rt) {
  Frame f;
  f.time = rt.clock().time;
  if (auto* device = rt.GetSubsystem<Device>()) f.enabled = device->hapticsEnabled();
  for (Button* b : rt.FindObjectsOfType<Button>())
    if (b->isActiveAndEnabled() && b->pressed()) f.holding = true;
  for (LevelCompleteUI* p : rt.FindObjectsOfType<LevelCompleteUI>())
    f.completeAlpha = std::max(f.completeAlpha, CanvasGroup::On(p->gameObject()).alpha);
  for (LevelFailUI* p : rt.FindObjectsOfType<LevelFailUI>())
    f.failAlpha = std::max(f.failAlpha, CanvasGroup::On(p->gameObject()).alpha);
  return f;
}

HapticPulse HapticCues::Update(const Frame& f) {
  HapticPulse pulse = HapticPulse::None;
  // Edges are followed with the switch off too, so switching it on mid-panel plays nothing stale.
  const bool completeUp = f.completeAlpha >= kShownAlpha, failUp = f.failAlpha >= kShownAlpha;
  // Fires on the rise only, so a panel that stays up pulses once.
  if ((completeUp && !completeUp_) || (failUp && !failUp_)) pulse = HapticPulse::Strong;
  completeUp_ = completeUp;
  failUp_ = failUp;
  if (!f.holding) {
    // Releasing resets the timer, so the next hold ticks on its first frame.
    lastTick_ = -1.0;
  } else if (lastTick_ < 0.0 || f.time - lastTick_ >= kHoldInterval - 1e-9) {
    // Held from 2.0 s, ticks fall at 2.0, 2.5 and 3.0. The time is noted even when a strong pulse
    // wins, so the displaced light tick is not played late.
    lastTick_ = f.time;
    if (pulse == HapticPulse::None) pulse = HapticPulse::Light;
  }
  return f.enabled ? pulse : HapticPulse::None;
}

}  // namespace vh
