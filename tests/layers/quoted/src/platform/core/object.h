#pragma once
// A runtime header reaching up into the game.
#include "shell/level_manager.h"
