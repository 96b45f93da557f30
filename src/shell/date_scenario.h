#pragma once
// A marker on a date scene; it has no behaviour.
#include "platform/core/runtime.h"

namespace vh {

class SpecialDateScenario : public Component {};

// Registers SpecialDateScenario with the type registry.
void RegisterSpecialDateScenario();

}  // namespace vh
