#pragma once
// The car purchase view both car levels open on until the car is owned (the car levels offer it
// through the rewarded gate, toolkit/rewarded_gate.h).
// The view is a handful of scene objects the level controller holds; this names what each state
// shows, so both levels switch them the same way.
#include "platform/core/runtime.h"
#include "platform/ui/button.h"

namespace vh {

struct CarPurchaseView {
  Ref<GameObject>& canvas;      // the purchase view's canvas
  Ref<GameObject>& carUI;       // its interface
  Ref<GameObject>& camera;      // its camera
  Ref<GameObject>& extra;       // one more object of the view
  Ref<GameObject>& stage;       // the driving stage
  Ref<Button>& tapToStart;

  // The level starts with the car owned: straight to the tap to start.
  void ShowOwned();
  // The level starts without the car: the purchase view, no tap to start.
  void ShowForSale();
  // The car has just been bought: the view goes and the tap to start shows.
  void Unlock();
};

}  // namespace vh
