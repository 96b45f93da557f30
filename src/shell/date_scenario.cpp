/*
 * Makes the marker component known to the type registry by name.
 */
#include "shell/date_scenario.h"

#include "platform/core/reflection.h"

namespace vh {

void RegisterSpecialDateScenario() { TypeRegistry::Get().Register<SpecialDateScenario>("SpecialDateScenario"); }

}  // namespace vh
