/*
 * Enabling the component starts one coroutine, which waits and then invokes the event list.
 */
#include "shell/objective_ending_events.h"

namespace vh {

void ObjectiveEndingEvents::OnEnable() { StartCoroutine(EndLater()); }

Routine ObjectiveEndingEvents::EndLater() {
  co_await Wait(kEndSeconds);
  onObjectiveEnd.Invoke();
}

}  // namespace vh
