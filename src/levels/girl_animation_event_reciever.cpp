/*
 * Passes an animation event, reached through the registered handler name, on to one shared event,
 * so the girl's model needs no reference to a listener.
 */
#include "levels/girl_animation_event_reciever.h"

#include "platform/core/reflection.h"

namespace vh {

void GirlAnimationEventReciever::HeartAlert() {
  if (OnHeartAlert.size() > 0) OnHeartAlert.Invoke();
}

void RegisterGirlAnimationEventReciever() {
  auto& r = TypeRegistry::Get();
  r.Register<GirlAnimationEventReciever>("GirlAnimationEventReciever")
      .Handler("HeartAlert", &GirlAnimationEventReciever::HeartAlert);
}

}  // namespace vh
