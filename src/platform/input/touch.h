#pragma once
// One finger on the screen, as the engine reports it each frame.
#include <cstdint>
#include <utility>

#include <glm/glm.hpp>

#include "platform/core/codec.h"

namespace vh {

// Began and Ended (or Canceled) last one frame each; in between a finger is Moved in a frame in
// which it moved and Stationary otherwise.
enum class TouchPhase : std::uint8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;                // stable while the finger is down
  glm::vec2 position{0.0f};        // screen pixels, origin bottom-left
  glm::vec2 deltaPosition{0.0f};   // screen pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

template <>
struct EnumNames<TouchPhase> {
  static constexpr std::pair<const char*, int> list[] = {
      {"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}, {"Canceled", 4}};
  static constexpr const std::pair<const char*, int>* names = list;
  static constexpr int count = 5;
};

}  // namespace vh
