#include "levels/level_types.h"

#include "platform/core/reflection.h"

namespace vh {

// Registers the sneak, watched-kiss and father's-view levels.
void RegisterWatcherFamilyTypes() {}

}  // namespace vh
