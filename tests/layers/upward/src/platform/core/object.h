#pragma once
// A runtime header reaching up into the game: the layer test must refuse it.
#include "shell/level_manager.h"
