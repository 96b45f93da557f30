/*
 * Turns pointer steps into events. pressed_ changes before onPress and onRelease fire, so their
 * handlers already see the new state.
 */
#include "platform/ui/button.h"

namespace vh {

bool Button::OnPointerDown(glm::vec2) {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  pressed_ = true;
  onPress.Invoke();
  return true;
}

void Button::OnPointerUp() {
  if (!pressed_) return;
  pressed_ = false;
  onRelease.Invoke();
}

void Button::OnPointerClick() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace vh
