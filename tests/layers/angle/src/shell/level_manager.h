#pragma once
// The game flow reaching up into a level, through the angle-bracket form.
#  include <levels/kiss_controller.h>
