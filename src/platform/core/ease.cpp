/*
 * Turns the elapsed fraction of a duration into progress, and converts between eases and their
 * names. Evaluate pins both ends, then picks a curve by switch. Many shapes are written once, as
 * the accelerating curve; the decelerating one is that curve turned around, and InOut joins two
 * half-size copies. ParseEase and EaseName share one name table whose positions are the enum
 * values.
 */
#include "platform/core/ease.h"

#include <array>
#include <cmath>

namespace vh {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // the usual overshoot of the back eases

// Four arcs of one parabola, the later ones shifted and raised so that neighbours meet at 1. The
// last arc bottoms out at 0.984375, and at x = 1 it adds 7.5625 * (0.125 / 2.75)^2 = 0.015625,
// which lands on 1.
float OutBounce(float x) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (x < 1.0f / d) return n * x * x;
  if (x < 2.0f / d) {
    x -= 1.5f / d;
    return n * x * x + 0.75f;
  }
  if (x < 2.5f / d) {
    x -= 2.25f / d;
    return n * x * x + 0.9375f;
  }
  x -= 2.625f / d;
  return n * x * x + 0.984375f;
}

// The test for the end matters: at x = 1 the formula alone gives about 1.0005, because the
// decaying sine has not died out yet.
float OutElastic(float x) {
  if (x <= 0.0f) return 0.0f;
  if (x >= 1.0f) return 1.0f;
  return std::pow(2.0f, -10.0f * x) * std::sin((x * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}

// Needs in(1) = 1, or the halves would not meet at 0.5. With InQuadF, x = 0.25 gives 0.125 and x =
// 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOut(float (*in)(float), float x) { return x < 0.5f ? in(2 * x) / 2 : 1 - in(2 - 2 * x) / 2; }

// Flash eases: one flash, so they end exactly on the end value (see docs/decisions.md). Flash goes
// linearly, in-flash accelerates, out-flash decelerates like out-quad.
float InQuadF(float x) { return x * x; }
float InCubicF(float x) { return x * x * x; }
float InQuartF(float x) { return x * x * x * x; }
float InQuintF(float x) { return x * x * x * x * x; }
float InSineF(float x) { return 1 - std::cos(x * kPi / 2); }
float InExpoF(float x) { return x <= 0 ? 0 : std::pow(2.0f, 10 * x - 10); }
float InCircF(float x) { return 1 - std::sqrt(1 - x * x); }
// Dips below 0 before it rises (x = 0.5 gives about -0.088), so progress can leave 0..1.
float InBackF(float x) { return (kBack + 1) * x * x * x - kBack * x * x; }
float InElasticF(float x) { return 1 - OutElastic(1 - x); }
float InBounceF(float x) { return 1 - OutBounce(1 - x); }

// Must keep the order of the Ease enum: ParseEase casts a position to an Ease and EaseName indexes
// with one.
constexpr std::array<std::string_view, 35> kNames = {
    "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",      "InOutBack",  "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",  "Flash",      "InFlash",   "OutFlash",   "InOutFlash"};

}  // namespace

float Evaluate(Ease e, float x) {
  if (x <= 0.0f) return 0.0f;
  if (x >= 1.0f) return 1.0f;
  // Mirrors an accelerating curve in both axes: with InCubicF, x = 0.5 gives 1 - 0.125 = 0.875.
  auto out = [x](float (*in)(float)) { return 1 - in(1 - x); };
  switch (e) {
    case Ease::Linear: return x;
    case Ease::InSine: return InSineF(x);
    case Ease::OutSine: return std::sin(x * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * x) - 1) / 2;
    case Ease::InQuad: return InQuadF(x);
    case Ease::OutQuad: return -x * (x - 2);
    case Ease::InOutQuad: return InOut(InQuadF, x);
    case Ease::InCubic: return InCubicF(x);
    case Ease::OutCubic: return out(InCubicF);
    case Ease::InOutCubic: return InOut(InCubicF, x);
    case Ease::InQuart: return InQuartF(x);
    case Ease::OutQuart: return out(InQuartF);
    case Ease::InOutQuart: return InOut(InQuartF, x);
    case Ease::InQuint: return InQuintF(x);
    case Ease::OutQuint: return out(InQuintF);
    case Ease::InOutQuint: return InOut(InQuintF, x);
    case Ease::InExpo: return InExpoF(x);
    case Ease::OutExpo: return out(InExpoF);
    case Ease::InOutExpo: return InOut(InExpoF, x);
    case Ease::InCirc: return InCircF(x);
    case Ease::OutCirc: return out(InCircF);
    case Ease::InOutCirc: return InOut(InCircF, x);
    case Ease::InBack: return InBackF(x);
    case Ease::OutBack: return out(InBackF);
    case Ease::InOutBack: return InOut(InBackF, x);
    case Ease::InElastic: return InElasticF(x);
    case Ease::OutElastic: return OutElastic(x);
    case Ease::InOutElastic: return InOut(InElasticF, x);
    case Ease::InBounce: return InBounceF(x);
    case Ease::OutBounce: return OutBounce(x);
    case Ease::InOutBounce: return InOut(InBounceF, x);
    case Ease::Flash: return x;
    case Ease::InFlash: return InQuadF(x);
    case Ease::OutFlash: return -x * (x - 2);
    case Ease::InOutFlash: return InOut(InQuadF, x);
  }
  return x;
}

bool ParseEase(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  return false;
}

std::string_view EaseName(Ease e) {
  auto i = static_cast<std::size_t>(e);
  return i < kNames.size() ? kNames[i] : "Linear";
}

}  // namespace vh
