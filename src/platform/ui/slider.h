#pragma once
// A value between a minimum and a maximum (0..1 unless set otherwise), dragged left to right along
// the slider's rect. onValueChanged fires with the new value only when the value changes.
#include "platform/ui/float_event_list.h"
#include "platform/ui/selectable.h"

namespace vh {

class Slider : public Selectable {
 public:
  FloatEventList onValueChanged;  // the new value

  [[nodiscard]] float value() const { return value_; }
  // Clamps to [minValue, maxValue] (rounded, halves to even, with wholeNumbers); fires onValueChanged
  // when that changes the stored value. NaN is stored and announced, as the engine does.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }

  [[nodiscard]] float minValue() const { return minValue_; }
  [[nodiscard]] float maxValue() const { return maxValue_; }
  [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
  // Changing the range or the rounding clamps the value again, announcing a change.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool on);

  // The value as 0..1 of the range; 0 when the range is empty.
  [[nodiscard]] float normalizedValue() const;
  void SetNormalizedValue(float t);

  bool OnPointerDown(glm::vec2 canvasPoint) override;
  void OnDrag(glm::vec2 canvasPoint) override;
  // Clamps a value the content gave outside the range, silently.
  void OnEnable() override { Set(value_, false); }

 private:
  void Set(float v, bool notify);
  void SetFromPoint(glm::vec2 canvasPoint);

  float value_ = 0.0f;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
};

// Registers Slider with the type registry.
void RegisterSlider();

}  // namespace vh
