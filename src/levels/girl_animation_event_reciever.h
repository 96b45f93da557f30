#pragma once
// Sits on the girl's model, next to her animator: the heart-alert frame of her kiss animation calls
// HeartAlert, which raises the class-wide OnHeartAlert for whoever listens (the first kiss level's
// controller). With no listener the alert is ignored.
#include "platform/core/events.h"
#include "platform/core/runtime.h"

namespace vh {

class GirlAnimationEventReciever : public Component {
 public:
  static inline Event<> OnHeartAlert;

  // Called by the animation event.
  void HeartAlert();
};

// Registers GirlAnimationEventReciever with the type registry.
void RegisterGirlAnimationEventReciever();

}  // namespace vh
