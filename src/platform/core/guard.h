#pragma once
// Every callback into game code runs guarded: an exception (a missing reference, say) is logged and
// the frame goes on, as the engine did. Nothing is raised to the player.
#include <exception>
#include <string_view>

#include "platform/core/log.h"

namespace vh {

template <class F>
void Guarded(std::string_view what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogErrorf("{} in {}", e.what(), what);
  }
}

// The same for "Type.Handler", without building the name unless something goes wrong.
template <class F>
void Guarded(std::string_view type, std::string_view member, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogErrorf("{} in {}.{}", e.what(), type, member);
  }
}

}  // namespace vh
