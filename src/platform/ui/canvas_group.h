#pragma once
// Settings shared by a whole UI subtree: its opacity, whether its buttons and sliders respond, and
// whether it catches the pointer at all. A disabled group has no effect.
#include "platform/core/component.h"

namespace vh {

class GameObject;

class CanvasGroup : public Component {
 public:
  bool interactable = true;         // false: no button or slider below responds
  bool blocksRaycasts = true;       // false: the pointer passes through everything below
  bool ignoreParentGroups = false;  // true: the groups above this one do not apply below it

  // 0..1, multiplied into every graphic below.
  [[nodiscard]] float alpha() const { return alpha_; }
  void SetAlpha(float value);  // stores Clamp01(value)

  // The combined effect of the enabled groups on an object and its parents, up to and including the
  // first group that ignores its parents.
  struct Effect {
    const CanvasGroup* notInteractable = nullptr;  // the nearest group that stops interaction
    const CanvasGroup* letsPointerThrough = nullptr;  // the nearest group that does not block raycasts
    float alpha = 1.0f;
  };
  [[nodiscard]] static Effect On(const GameObject& go);

 private:
  float alpha_ = 1.0f;
};

// Registers CanvasGroup with the type registry.
void RegisterCanvasGroup();

}  // namespace vh
