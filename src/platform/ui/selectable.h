#pragma once
// The base of the UI controls the pointer works (buttons, sliders): an interactable switch, the
// canvas groups' say on it, and the pointer steps the event system delivers (event_system.h).
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace vh {

class Selectable : public Component {
 public:
  bool interactable = true;

  // Interactable, and no enabled canvas group above stops interaction.
  [[nodiscard]] bool IsInteractable() const;
  // Why the player cannot use the control now, or "" when they can: its object is inactive, the
  // component is disabled, it or a group above is not interactable, or a group lets the pointer
  // through.
  [[nodiscard]] std::string WhyNotUsable() const;

  // Held down by a pointer (or the runner's press). A control that is disabled or deactivated
  // forgets its press: no release or click reaches it for that press.
  [[nodiscard]] bool pressed() const { return pressed_; }

  // A pointer went down on the control (point in canvas units); true when the control took the press
  // (only when active, enabled and interactable), which then owns the pointer until it goes up.
  virtual bool OnPointerDown(glm::vec2 /*canvasPoint*/) { return false; }
  // The pointer that pressed the control moved.
  virtual void OnDrag(glm::vec2 /*canvasPoint*/) {}
  // The pointer that pressed the control went up, wherever it is.
  virtual void OnPointerUp() { pressed_ = false; }
  // It went up over the control that it pressed.
  virtual void OnPointerClick() {}

  void OnDisable() override { pressed_ = false; }

 protected:
  bool pressed_ = false;
};

// Registers Selectable with the type registry.
void RegisterSelectable();

}  // namespace vh
