/*
 * Creates a framebuffer to draw into, reads framebuffers back as RGB rows and writes such rows as
 * PNG files. Pixels travel from Bind and the drawing through ReadPixels to one of the two writers,
 * as a tightly packed vector that must hold width * height * 3 bytes for the size passed with it.
 * Drawing and read-back need a current GL context; the writers touch only memory and disk.
 */
#include "app/desktop/render_target.h"

#include <cstdio>
#include <stdexcept>

#include <stb_image_write.h>

#include "platform/core/safe_file.h"

namespace vh::desktop {

// A width or height below 1 becomes 1, and size_ keeps the clamped value that ReadPixels uses
// later.
RenderTarget::RenderTarget(glm::ivec2 size) : size_(glm::max(size, glm::ivec2(1))) {
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size_.x, size_.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size_.x, size_.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // Asked while fbo_ is still bound, since the check reports on the bound framebuffer. Unbinding
  // comes before the throw, so a failure leaves framebuffer 0 bound.
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) throw std::runtime_error("off-screen framebuffer incomplete");
}

RenderTarget::~RenderTarget() {
  glDeleteRenderbuffers(1, &depth_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteFramebuffers(1, &fbo_);
}

// GL_FRAMEBUFFER binds for drawing and for reading, which ReadPixels relies on; the target stays
// bound after either call.
void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

std::vector<std::uint8_t> RenderTarget::ReadPixels() const {
  Bind();
  return ReadFramebuffer({0, 0}, size_);
}

std::vector<std::uint8_t> ReadFramebuffer(glm::ivec2 origin, glm::ivec2 size) {
  auto w = static_cast<std::size_t>(size.x), h = static_cast<std::size_t>(size.y);
  // RGBA is the one read-back format every context takes (OpenGL ES and WebGL have no RGB read).
  std::vector<std::uint8_t> rgba(w * h * 4), rgb(w * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(origin.x, origin.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows run bottom to top; images top to bottom.
  for (std::size_t y = 0; y < h; ++y) {
    // With h = 3, output row 0 comes from GL row 2. The fourth byte of each pixel, alpha, is
    // dropped.
    const std::uint8_t* from = rgba.data() + (h - 1 - y) * w * 4;
    std::uint8_t* to = rgb.data() + y * w * 3;
    for (std::size_t x = 0; x < w; ++x, from += 4, to += 3) std::copy(from, from + 3, to);
  }
  return rgb;
}

bool WritePng(const std::filesystem::path& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgb) {
  if (!stbi_write_png(file.string().c_str(), size.x, size.y, 3, rgb.data(), size.x * 3)) {
    std::fprintf(stderr, "hearts: cannot write %s\n", file.string().c_str());
    return false;
  }
  return true;
}

std::filesystem::path WriteNumberedPng(const std::filesystem::path& dir, const std::string& stem, glm::ivec2 size,
                                       const std::vector<std::uint8_t>& rgb) {
  std::string error;
  NewFile out = NewFile::CreateNumbered(dir, stem, ".png", error);
  if (!out.IsOpen()) {
    std::fprintf(stderr, "hearts: cannot write a picture into %s (%s)\n", dir.string().c_str(), error.c_str());
    return {};
  }
  auto sink = [](void* context, void* data, int n) {
    static_cast<NewFile*>(context)->Write(std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(n)));
  };
  // This result covers the encoding alone: sink returns nothing, so a failed write can show only
  // through the NewFile.
  const bool encoded = stbi_write_png_to_func(sink, &out, size.x, size.y, 3, rgb.data(), size.x * 3) != 0;
  const std::filesystem::path file = out.path();
  // Close stands first in the test so that it runs even when the encoding failed.
  if (!out.Close() || !encoded) {
    std::fprintf(stderr, "hearts: cannot write %s (%s)\n", file.string().c_str(), out.error().c_str());
    return {};
  }
  return file;
}

}  // namespace vh::desktop
