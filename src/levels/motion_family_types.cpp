#include "levels/level_types.h"

#include "platform/core/reflection.h"

namespace vh {

// Registers the car, paper plane, flower walk and gift packing levels.
void RegisterMotionFamilyTypes() {}

}  // namespace vh
