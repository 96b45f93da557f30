#include "levels/fov_kiss.h"
#include "levels/fov_mesh.h"
#include "levels/level_types.h"
#include "levels/sneak_controller.h"

namespace vh {

// Registers the sneak, watched-kiss and father's-view levels.
void RegisterWatcherFamilyTypes() {
  RegisterSneakController();
  RegisterFOVkiss();
  RegisterFOVMesh();
}

}  // namespace vh
