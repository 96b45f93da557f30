#pragma once
// The kiss meter: a percentage from 0 to 100 that rises while the level's hold flag is set and falls
// while it is clear. It drives a heart-shaped fill image, a percentage text and four effect images at
// 25, 50, 75 and 100 percent, declares victory once at 100 and starts the heart icon's hide once.
//
// The meter is a piece a level controller holds, not a component: each controller owns its own copy
// of the state and UI references, configures its style (the per-level deviations) and calls Update()
// from its own Update. Victory() and HideHeart() stay the controller's own handlers; the meter calls
// them through KissMeterHost. The controller registers the meter's fields under its own class name
// with AddKissMeterMembers (below), so `KissController.percentage` and `BoyHangKiss.Ispressed` work.
//
// A standard controller:
//   void Awake() override { meter.Bind(*this, *this); }
//   void Start() override { meter.StartHeartBeatAnimation(); }
//   void Update() override { meter.Update(Time::deltaTime()); }
//   void HideHeart() override { meter.HideHeartIcon(); }
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/missing_reference.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/core/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vh {

// What the meter calls back on its controller.
class KissMeterHost {
 public:
  virtual ~KissMeterHost() = default;
  // Once, in the frame the held meter first stands at 100 (before HideHeart in that frame).
  virtual void Victory() = 0;
  // Once (or, with HeartHide::EveryFrameWhileHeld, every held frame at 100) from the effect step.
  virtual void HideHeart() = 0;
  // Every held frame at 100, before the victory test: the "Victory" state on the couple's animators,
  // in the controllers that play it. The default plays nothing.
  virtual void PlayVictoryAnimation() {}
};

// Field names of the meter as one controller spells them; nullptr leaves a field out (a controller
// that has no fall rate or no effect images).
struct KissMeterNames {
  const char* holdFlag = "isPressed";      // Ispressed, ispressed, IsKiss, IsTouch
  const char* filler = "HeartFilller";     // HeartFiller, SneakBarFiller
  const char* rateUp = "changeRateUp";     // changeRateUppercentage
  const char* rateDown = "changeRateDown";
  const char* text = "percentageText";     // percentagetext
  const char* effects = "ParticleImg";     // particleimage
  const char* heartIcon = "HeartAnimationImage";
  const char* completed = "KissCompleted";
};

// The per-level deviations of the meter step.
struct KissMeterStyle {
  // Where the text and fill are written relative to the value change and the effect images.
  enum class Display : std::uint8_t {
    AfterChange,          // standard: change, text, fill, effects
    AfterEffects,         // change, effects, text, fill (Level13Manager)
    BeforeChange,         // text, fill, change, effects: the display lags one frame (FOVkiss)
  };
  enum class HeartHide : std::uint8_t {
    Once,                 // standard: at 100 or more, once (KissCompleted guards it)
    EveryFrameWhileHeld,  // every frame the meter stands at 100 and the flag is set (GrabHandLevel)
    None,                 // never
  };

  bool drains = true;        // falls at changeRateDown while released; false: stays (GrabHandLevel)
  bool writesText = true;    // false: no percentage text (SneakController)
  bool effectImages = true;  // the four images at 25/50/75/100
  Display display = Display::AfterChange;
  HeartHide heartHide = HeartHide::Once;
};

class KissMeter {
 public:
  static constexpr float kFull = 100.0f;                // percent
  static constexpr float kDefaultRateUp = 50.0f;        // percent per second
  static constexpr float kDefaultRateDown = 5.0f;       // percent per second
  static constexpr float kHeartBeatScale = 0.9f;        // standard heartbeat target scale
  static constexpr float kHeartBeatTime = 0.5f;         // s, one standard beat
  static constexpr float kHideHeartPopScale = 1.15f;
  static constexpr float kHideHeartPopDelay = 0.1f;     // s
  static constexpr float kHideHeartPopTime = 0.1f;      // s
  static constexpr float kHideHeartShrinkTime = 0.5f;   // s

  // ---- state -------------------------------------------------------------------------------------
  float percentage = 0.0f;                    // percent, 0..100 (some levels let it stand above)
  float changeRateUp = kDefaultRateUp;        // percent per second while held
  float changeRateDown = kDefaultRateDown;    // percent per second while released
  bool held = false;                          // the hold flag (isPressed, Ispressed, IsKiss, IsTouch...)
  bool VictoryBool = false;                   // Victory() has run
  bool KissCompleted = false;                 // HideHeart() has run

  // ---- UI references, set in the scene ------------------------------------------------------------
  Ref<Image> HeartFilller;                    // fill amount = percentage / 100
  Ref<Text> percentageText;                   // rounded percentage + "%"
  std::vector<Ref<GameObject>> ParticleImg;   // effect images at 25, 50, 75, 100 percent
  Ref<Image> HeartAnimationImage;             // the beating heart icon next to the meter

  KissMeterStyle style;
  // The controller's spellings, for the lines that report an empty reference.
  KissMeterNames names;

  // The controller that owns the meter (tweens die with it) and receives its callbacks.
  void Bind(Component& owner, KissMeterHost& host) {
    owner_ = &owner;
    host_ = &host;
  }

  // Only the owner, for a controller that uses the heart icon and no meter (no callbacks).
  void BindOwner(Component& owner) { owner_ = &owner; }

  // The whole standard step: the value change with the victory test, then text, fill and effects in
  // the order the style says. dt in seconds.
  void Update(float dt);

  // ---- the step's parts, for controllers that interleave their own work -------------------------
  // The value change: rise (clamped to 100) with the victory animation and test, or fall (floored
  // at 0) when the style drains.
  void Change(float dt);
  // Rise by changeRateUp * dt, clamped to 100; then, at 100, the victory animation and Victory once.
  void Rise(float dt);
  // Fall by changeRateDown * dt, floored at 0.
  void Fall(float dt);
  // The value change alone: percentage + changeRateUp * dt, clamped to 100 (no victory test).
  void RiseClamped(float dt);
  // A second rise, not clamped: the value may stand above 100 (the stairs kiss).
  void RiseUnclamped(float dt) { percentage += changeRateUp * dt; }
  // A second drain at its own rate, not floored: the value may dip below 0 (the stairs kiss).
  void FallUnfloored(float rate, float dt) { percentage -= rate * dt; }
  // At 100: Victory() once, guarded by VictoryBool (set first). Returns whether the meter is full.
  bool DeclareVictoryAtFull();
  // The text (rounded halves to even, + "%") and the fill image.
  void WriteDisplay();
  void WriteText();
  void WriteFill();
  // Effect images at 25, 50, 75 (or strictly above, when strict) and the heart hide at 100.
  void ShowEffects(bool strict = false);
  // The heart hide test of the style at the current value.
  void MaybeHideHeart();
  // The text the meter shows for a value: "12%" for 12.5, "14%" for 13.5. Writes into out, reusing
  // its buffer.
  static void FormatPercent(float value, std::string& out);

  // ---- heartbeat ----------------------------------------------------------------------------------
  // The endless beat of HeartAnimationImage: scale to `scale` over `time` s, out-bounce, restarting
  // from the initial scale every loop, after `delay` s. Replaces any beat already running.
  void StartHeartBeat(float scale, float time, float delay = 0.0f);
  void StartHeartBeatAnimation() { StartHeartBeat(kHeartBeatScale, kHeartBeatTime); }
  void StopHeartBeat();
  [[nodiscard]] bool heartBeating() const { return heartBeat_.IsActive(); }

  // The standard heart hide: stop the beat, scale 1, pop to 1.15 after 0.1 s, shrink to 0 over
  // 0.5 s, then switch the icon's object off. Logs "Hide Heart Animation Started".
  void HideHeartIcon();
  // The same in its steps, for controllers that run only some of them:
  static void LogHeartHide();     // "Hide Heart Animation Started"
  void ResetHeartIconScale();     // the icon's scale to 1
  void PopAndHideHeartIcon();     // pop to 1.15 after 0.1 s, shrink to 0 over 0.5 s, then off
  // The hide without the log line: stop the beat, scale 1, pop, shrink, off.
  void HideHeartIconSilently() {
    StopHeartBeat();
    ResetHeartIconScale();
    PopAndHideHeartIcon();
  }

 private:
  Component* owner_ = nullptr;
  KissMeterHost* host_ = nullptr;
  Tweener heartBeat_;
  std::string textBuffer_;  // reused every frame: the text write costs no allocation
  int textPercent_ = 0;     // the whole percent textBuffer_ holds (formatted again only when it changes)
};


// Registers the meter's fields on a controller type, reaching the meter through `meter` (a
// function Host& -> KissMeter&).
// The largest rate content or a script may give a meter, in percent per second.
inline constexpr double kMaxRate = 1e6;

template <class Host, class Access>
void AddKissMeterMembers(TypeBuilder<Host>& b, Access meter, const KissMeterNames& names = {}) {
  using Part = std::remove_reference_t<decltype(meter(std::declval<Host&>()))>;
  b.FieldOf("percentage", meter, &Part::percentage)
      .FieldOf("VictoryBool", meter, &Part::VictoryBool);
  // Percent per second, within a range that keeps the meter's arithmetic finite.
  if (names.rateUp) b.Field(names.rateUp, [meter](Host& h) -> float& { return meter(h).changeRateUp; }, -kMaxRate, kMaxRate);
  if (names.rateDown)
    b.Field(names.rateDown, [meter](Host& h) -> float& { return meter(h).changeRateDown; }, -kMaxRate, kMaxRate);
  if (names.holdFlag) b.FieldOf(names.holdFlag, meter, &Part::held);
  if (names.completed) b.FieldOf(names.completed, meter, &Part::KissCompleted);
  if (names.filler) b.FieldOf(names.filler, meter, &Part::HeartFilller);
  if (names.text) b.FieldOf(names.text, meter, &Part::percentageText);
  if (names.effects) {
    b.FieldOf(names.effects, meter, &Part::ParticleImg);
  }
  if (names.heartIcon) {
    b.FieldOf(names.heartIcon, meter, &Part::HeartAnimationImage);
  }
}

}  // namespace vh
