/*
 * Holds a number within a range and lets a pointer move it. Property writes, range changes and
 * pointer positions all end in Set, the one place where the value is clamped, rounded, stored and
 * announced. A pointer takes two more steps first: SetFromPoint turns its x into a share of the
 * rect's width, and SetNormalizedValue turns that share into a value.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/ui/accessor_field.h"

namespace vh {
namespace {
// Keeps the tolerance in normalizedValue above zero when both ends of the range are 0, so that
// range still counts as empty.
constexpr float kSmallestFloat = std::numeric_limits<float>::denorm_min();
}  // namespace

void Slider::Set(float v, bool notify) {
  // The engine's clamp: a NaN passes both comparisons.
  if (v < minValue_) v = minValue_;
  else if (v > maxValue_) v = maxValue_;
  if (wholeNumbers_) v = math::Round(v);
  if (value_ == v) return;
  // Stored before the event, so a listener reads the new value, and one that sets the same value
  // again stops at the test above.
  value_ = v;
  if (notify) onValueChanged.Invoke(v);
}

void Slider::SetMinValue(float v) {
  if (minValue_ == v) return;
  minValue_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (maxValue_ == v) return;
  maxValue_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  if (wholeNumbers_ == on) return;
  wholeNumbers_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // The engine's "approximately equal" test for an empty range.
  float span = maxValue_ - minValue_;
  float tolerance = std::max(1e-6f * std::max(std::fabs(minValue_), std::fabs(maxValue_)), 8.0f * kSmallestFloat);
  if (std::fabs(span) < tolerance) return 0.0f;
  return math::Clamp01((value_ - minValue_) / span);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * math::Clamp01(t)); }

bool Slider::OnPointerDown(glm::vec2 canvasPoint) {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  pressed_ = true;
  SetFromPoint(canvasPoint);
  return true;
}

void Slider::OnDrag(glm::vec2 canvasPoint) {
  // Interactability is tested again, as it can be lost during a press.
  if (pressed_ && IsInteractable()) SetFromPoint(canvasPoint);
}

void Slider::SetFromPoint(glm::vec2 canvasPoint) {
  RectTransform* rect = gameObject().rectTransform();
  if (!rect) return;
  Rect r = rect->WorldRect();
  // Written as a negation so that a NaN width is turned away along with zero and negative ones.
  if (!(r.size.x > 0.0f)) return;
  SetNormalizedValue((canvasPoint.x - r.min.x) / r.size.x);
}

void RegisterSlider() {
  auto& r = TypeRegistry::Get();
  r.Register<Slider>("Slider")
      .Inherits<Selectable>()
      .Field("minValue", [](Slider& s) { return Accessor(s, &Slider::minValue, &Slider::SetMinValue); })
      .Field("maxValue", [](Slider& s) { return Accessor(s, &Slider::maxValue, &Slider::SetMaxValue); })
      .Field("wholeNumbers", [](Slider& s) { return Accessor(s, &Slider::wholeNumbers, &Slider::SetWholeNumbers); })
      .Field("value", [](Slider& s) { return Accessor(s, &Slider::value, &Slider::SetValue); })
      .Field("onValueChanged", &Slider::onValueChanged)
      .Property("normalizedValue", [](Slider& s) { return s.normalizedValue(); });
}

}  // namespace vh
