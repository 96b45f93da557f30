/*
 * Sets the cone up on the first enabling and skips later ones.
 */
#include "toolkit/vision_cone_watcher.h"

namespace vh {

void VisionConeWatcher::OnEnable() {
  if (setUp_) return;
  setUp_ = true;
  cone.SetUp();
}

}  // namespace vh
