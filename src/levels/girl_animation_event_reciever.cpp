/*
 * Turns one animation callback into a broadcast, skipped while nobody is subscribed.
 */
#include "levels/girl_animation_event_reciever.h"

namespace vh {

void GirlAnimationEventReciever::HeartAlert() {
  if (OnHeartAlert.size() > 0) OnHeartAlert.Invoke();
}

}  // namespace vh
