#pragma once
// A trigger volume that runs a list of scene calls when any collider enters it (the flower walk's
// finish line calls PlayerWalkGettingFlowers.FlowerChecking). It runs once per entry.
#include "platform/core/events.h"
#include "platform/core/runtime.h"

namespace vh {

class TriggerEvents : public Component {
 public:
  EventList onEnter;  // the calls, set in the scene

  void OnTriggerEnter(Collider& /*other*/) override { onEnter.Invoke(); }
};

}  // namespace vh
