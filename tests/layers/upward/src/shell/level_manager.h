#pragma once
// Game code that includes a simulated SDK: the layer test must refuse it.
#include "platform/sim/sim_admob.h"
