#pragma once
// Closes an objective display: 4.5 s after each enable it runs its closing event list once.
// Disabling it first stops the wait, and the list does not run.
#include "platform/core/events.h"
#include "platform/core/runtime.h"

namespace vh {

class ObjectiveEndingEvents : public Component {
 public:
  static constexpr float kEndSeconds = 4.5f;  // s

  EventList onObjectiveEnd;  // the closing calls, set in the scene

  void OnEnable() override;

 private:
  Routine EndLater();
};

// Registers ObjectiveEndingEvents with the type registry.
void RegisterObjectiveEndingEvents();

}  // namespace vh
