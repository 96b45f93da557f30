#pragma once
// An off-screen colour + depth framebuffer: screenshots and measured runs draw into it instead of the
// window, so the picture does not depend on the window being mapped or on its size.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/gl.h"

namespace vh::desktop {

class RenderTarget {
 public:
  explicit RenderTarget(glm::ivec2 size);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  void Bind() const;
  [[nodiscard]] glm::ivec2 size() const { return size_; }
  // RGB rows, top row first.
  [[nodiscard]] std::vector<std::uint8_t> ReadPixels() const;

 private:
  glm::ivec2 size_;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};

// Reads the bound framebuffer's region (origin bottom-left) as RGB rows, top row first.
std::vector<std::uint8_t> ReadFramebuffer(glm::ivec2 origin, glm::ivec2 size);
// Writes RGB rows (top first) as a PNG; false with a message on stderr when it cannot.
bool WritePng(const std::filesystem::path& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgb);
// The same into dir/<stem>N.png, N the first free number (the file is created exclusively, so an
// earlier session's picture or a planted link is never written over); the name written, or empty.
std::filesystem::path WriteNumberedPng(const std::filesystem::path& dir, const std::string& stem, glm::ivec2 size,
                                       const std::vector<std::uint8_t>& rgb);

}  // namespace vh::desktop
