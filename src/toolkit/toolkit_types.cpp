/*
 * Registers VisionConeWatcher with its cone's members, reached by reference in the watcher itself,
 * and then calls two further registration functions.
 */
#include "toolkit/toolkit_types.h"

#include "platform/core/reflection.h"
#include "toolkit/fov_customize.h"
#include "toolkit/kit_types.h"
#include "toolkit/vision_cone_watcher.h"

namespace vh {

void RegisterToolkitTypes() {
  auto b = TypeRegistry::Get().Register<VisionConeWatcher>("VisionConeWatcher");
  AddVisionConeMembers(b, [](VisionConeWatcher& w) -> VisionCone& { return w.cone; });
  RegisterKitTypes();
  RegisterWatcherToolkitTypes();
}

}  // namespace vh
