/*
 * Fans a single registration call out to three others, run in this fixed order.
 */
#include "toolkit/toolkit_types.h"

#include "toolkit/fov_customize.h"
#include "toolkit/kit_types.h"
#include "toolkit/vision_cone_watcher.h"

namespace vh {

void RegisterToolkitTypes() {
  RegisterVisionConeWatcher();
  RegisterKitTypes();
  RegisterWatcherToolkitTypes();
}

}  // namespace vh
