#pragma once
// A push button. A press fires onPress; the release of the pointer that pressed it fires onRelease
// wherever the pointer is (hold-to-kiss controls bind to these two); a release over the button it
// pressed also fires onClick.
#include "platform/core/events.h"
#include "platform/ui/selectable.h"

namespace vh {

class Button : public Selectable {
 public:
  EventList onClick;    // a press and a release over the button
  EventList onPress;    // a pointer went down on it
  EventList onRelease;  // the pointer that pressed it went up

  // Takes the press only when active, enabled and interactable.
  bool OnPointerDown(glm::vec2 canvasPoint) override;
  // Releases a press the button holds; nothing when it holds none.
  void OnPointerUp() override;
  // Clicks when active, enabled and interactable.
  void OnPointerClick() override;
};

// Registers Button with the type registry.
void RegisterButton();

}  // namespace vh
