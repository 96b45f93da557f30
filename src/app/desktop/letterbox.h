#pragma once
// Where the portrait game picture sits in a window of any shape, and how window pixels map onto the
// runtime's screen (RuntimeConfig::screenSize, origin bottom-left).
#include <glm/glm.hpp>

namespace vh::desktop {

struct Letterbox {
  // The picture inside the drawable, in drawable pixels, origin bottom-left (as glViewport takes it).
  glm::ivec2 origin{0};
  glm::ivec2 size{1};

  // The largest rectangle of the given aspect (width / height) centred in the drawable.
  static Letterbox Fit(glm::ivec2 drawable, float aspect);

  // A point in drawable pixels with the origin top-left (as window events report it) to runtime
  // screen pixels (origin bottom-left); inside is false when the point lies on a bar.
  [[nodiscard]] glm::vec2 ToScreen(glm::vec2 drawableTopLeft, glm::ivec2 drawable, glm::vec2 screenSize,
                                   bool* inside = nullptr) const;
  // The inverse: runtime screen pixels to drawable pixels, origin top-left.
  [[nodiscard]] glm::vec2 FromScreen(glm::vec2 screen, glm::ivec2 drawable, glm::vec2 screenSize) const;
};

}  // namespace vh::desktop
