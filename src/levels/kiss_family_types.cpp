#include "levels/level_types.h"

#include "platform/core/reflection.h"

namespace vh {

// Registers the rig-posed, stairs, tower, grab-hand, heart-drop and gift-choice levels and the scene utilities.
void RegisterKissFamilyTypes() {}

}  // namespace vh
