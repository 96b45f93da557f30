#pragma once
// A watcher that is nothing but its vision cone: every frame the target query, then the drawn cone.
// The sneak level's watcher builds on it (its controller adds the path followers the fail routine
// pauses); it also serves tools and tests that need a cone without a level.
#include "toolkit/vision_cone.h"

namespace vh {

class VisionConeWatcher : public Component, public VisionConeHost {
 public:
  VisionCone cone;

  VisionConeWatcher() { cone.Bind(*this, this); }

  void OnEnable() override;
  void Update() override { cone.Tick(); }

 private:
  bool setUp_ = false;
};

// Registers VisionConeWatcher with the type registry.
void RegisterVisionConeWatcher();

}  // namespace vh
