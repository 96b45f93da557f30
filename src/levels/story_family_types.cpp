#include "levels/level_types.h"

#include "platform/core/reflection.h"

namespace vh {

// Registers the phone chat, hangout chat and cinema ticket levels.
void RegisterStoryFamilyTypes() {}

}  // namespace vh
