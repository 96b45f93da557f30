#pragma once
// Read-outs of a level controller's own pose for the runner and the debug overlay: world position
// by axis and, where the level steers, the heading (degrees about the vertical axis).
#include "platform/core/reflection.h"

namespace vh {

template <class T>
void AddPoseReadouts(TypeBuilder<T>& b, bool heading) {
  b.Property("x", [](T& c) { return c.transform().position().x; })
      .Property("y", [](T& c) { return c.transform().position().y; })
      .Property("z", [](T& c) { return c.transform().position().z; });
  if (heading) b.Property("yaw", [](T& c) { return c.transform().eulerAngles().y; });
}

}  // namespace vh
