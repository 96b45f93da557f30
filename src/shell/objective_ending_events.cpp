/*
 * Each enable starts a routine that waits out the delay and then invokes the closing event list.
 */
#include "shell/objective_ending_events.h"

#include "platform/core/reflection.h"

namespace vh {

// Begun here rather than in Start, so re-enabling times a new display.
void ObjectiveEndingEvents::OnEnable() { StartCoroutine(EndLater()); }

Routine ObjectiveEndingEvents::EndLater() {
  co_await Wait(kEndSeconds);
  onObjectiveEnd.Invoke();
}

void RegisterObjectiveEndingEvents() {
  auto& r = TypeRegistry::Get();
  r.Register<ObjectiveEndingEvents>("ObjectiveEndingEvents")
      .Field("onObjectiveEnd", &ObjectiveEndingEvents::onObjectiveEnd);
}

}  // namespace vh
