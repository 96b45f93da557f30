// A shared piece reaching up into a level through a relative path.
#include "../../levels/kiss_controller.h"
