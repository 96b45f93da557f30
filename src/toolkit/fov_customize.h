#pragma once
// The sneak level's watcher: the mother's vision cone in its standard form. Every frame the target
// query and then the drawn cone; both detection handlers test CanbeDetect; the look-around freezes
// (speed 0) while she detects; each accepted detection pauses the sneak controller's background sound.
// Its fail start stops the sneak controller's bar for good, and its fail routine silences the
// footsteps, pauses the boy's and the camera's path followers and the running sound.
//
// The watcher reaches the sneak controller only through WatchedSneakLevel (the controller registers
// itself); the controller reaches the watcher through its own FOVCustomize field or through
// `instance`. The controller switches the watcher's object off in the celebration and marks its level
// done (isLevelDone) when the complete dialog opens.
#include "platform/path/path_follower.h"
#include "toolkit/vision_cone.h"

namespace vh {

class FOVCustomize : public Component, public VisionConeHost {
 public:
  // The watcher of the loaded level, set when its object is created.
  static inline Ref<FOVCustomize> instance;

  // viewRadius, viewAngle, ..., PlayerHealth, IsDetected: the watcher's cone, in its standard form.
  VisionCone cone;
  Ref<PathFollower> boyPathFollower;     // paused by the fail routine
  Ref<PathFollower> cameraPathFollower;  // paused by the fail routine
  bool isLevelDone = false;              // set when the sneak level's complete dialog opens

  FOVCustomize() { cone.Bind(*this, this); }

  void Awake() override { instance = this; }
  void OnEnable() override;
  void Update() override { cone.Tick(); }

  void OnFailScreenShown() override;

 private:
  bool setUp_ = false;
};

// Registers FOVCustomize and the other pieces of the watched levels in the toolkit (FanMesh,
// PlayerTransparencyControl).
void RegisterWatcherToolkitTypes();

}  // namespace vh
