#include "levels/eifel_tower_kiss.h"
#include "levels/grab_hand_level.h"
#include "levels/hand_movement_test.h"
#include "levels/kiss_on_stairs.h"
#include "levels/level09_manager.h"
#include "levels/level13_manager.h"
#include "levels/level_suggar_daddy.h"
#include "levels/level_types.h"
#include "levels/scene_utilities.h"

namespace vh {

// Registers the rig-posed, stairs, tower, grab-hand, heart-drop and gift-choice levels and the scene
// utilities, in this order.
void RegisterKissFamilyTypes() {
  RegisterLevel13Manager();
  RegisterKissOnStairs();
  RegisterEifelTowerKiss();
  RegisterGrabHandLevel();
  RegisterHandMovementTest();
  RegisterLevelSuggarDaddy();
  RegisterLevel09();
  RegisterSceneUtilities();
}

}  // namespace vh
