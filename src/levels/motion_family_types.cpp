#include "levels/car_levels.h"
#include "levels/gift_packing.h"
#include "levels/kiss_paper.h"
#include "levels/level_types.h"
#include "levels/player_walk_getting_flowers.h"
#include "levels/spring_back_cue.h"

namespace vh {

// Registers the car, paper plane, flower walk and gift packing levels, in this order (a Ref field
// names the type it points at by the name that type has when the field is registered).
void RegisterMotionFamilyTypes() {
  RegisterCarLevels();
  RegisterKissPaper();
  RegisterPlayerWalkGettingFlowers();
  RegisterGiftPackingLevel();
  RegisterSpringBackCue();
  RegisterGiftPackingPieces();
}

}  // namespace vh
