#pragma once
// A marker on a date scene; it has no behaviour.
#include "platform/core/runtime.h"

namespace vh {

class SpecialDateScenario : public Component {};

// Registers SpecialDateScenario with the type registry (a marker, so here rather than in a file of
// its own).
inline void RegisterSpecialDateScenario() { TypeRegistry::Get().Register<SpecialDateScenario>("SpecialDateScenario"); }

}  // namespace vh
