/*
 * Forwards pointer steps to the button's event lists, with pressed_ tying each release to a press
 * that was accepted.
 */
#include "platform/ui/button.h"

#include "platform/core/reflection.h"

namespace vh {

bool Button::OnPointerDown(glm::vec2) {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  pressed_ = true;
  onPress.Invoke();
  return true;
}

void Button::OnPointerUp() {
  // OnDisable clears pressed_, so a button switched off while held raises no onRelease when the
  // pointer later goes up.
  if (!pressed_) return;
  pressed_ = false;
  onRelease.Invoke();
}

void Button::OnPointerClick() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void RegisterButton() {
  auto& r = TypeRegistry::Get();
  r.Register<Button>("Button")
      .Inherits<Selectable>()
      .Field("onClick", &Button::onClick)
      .Field("onPress", &Button::onPress)
      .Field("onRelease", &Button::onRelease)
      .Property("pressed", [](Button& b) { return b.pressed(); });
}

}  // namespace vh
