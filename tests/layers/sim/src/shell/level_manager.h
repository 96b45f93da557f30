#pragma once
// Game code that includes a simulated SDK.
#include "platform/sim/sim_admob.h"
