#pragma once
// Batched 2D drawing in canvas units: quads shaped by a sprite shape and cut by an image's fill, and
// glyphs from the font atlas. One shader draws all of it, so a canvas is usually one draw call.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/gl.h"
#include "app/desktop/shader.h"

namespace vh::desktop {

// What the fragment shader makes of a quad. Values match the shader's constants.
enum class QuadShape : std::uint8_t {
  Rect = 0,
  Heart = 1,
  Ellipse = 2,
  RoundedRect = 3,  // corner radius in canvas units
  Star = 4,
  Glyph = 10,       // alpha from the font atlas
};

// An image's fill as the shader applies it (see Image::fillMethod). amount 1 shows everything.
struct QuadFill {
  int method = 0;   // 0 Horizontal, 1 Vertical, 2 Radial90, 3 Radial180, 4 Radial360
  int origin = 0;
  float amount = 1.0f;
  bool clockwise = true;
};

struct Quad {
  glm::vec2 corners[4];  // canvas units: bottom-left, bottom-right, top-right, top-left
  glm::vec2 uv0{0.0f}, uv1{1.0f};  // bottom-left and top-right texture / shape coordinates
  glm::vec4 color{1.0f};
  QuadShape shape = QuadShape::Rect;
  QuadFill fill;
  glm::vec2 size{0.0f};   // canvas units (for rounded corners)
  float radius = 0.0f;    // canvas units
};

class UiBatch {
 public:
  UiBatch();
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  // Starts a pass that maps the canvas rectangle (origin bottom-left) onto the current viewport.
  void Begin(glm::vec2 canvasSize, GLuint atlas);
  void Add(const Quad& q);
  // An axis-aligned rectangle in a flat colour.
  void AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color);
  void Flush();
  [[nodiscard]] std::size_t drawCalls() const { return drawCalls_; }
  void ResetStats() { drawCalls_ = 0; }

 private:
  struct Vertex {
    glm::vec2 pos;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 shape;  // kind, fill method, fill origin, fill amount
    glm::vec4 extra;  // size.x, size.y, radius, clockwise
  };
  Shader shader_;
  GLint uProj_ = -1, uAtlas_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  GLuint atlas_ = 0;
  glm::mat4 proj_{1.0f};
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::size_t drawCalls_ = 0;
};

}  // namespace vh::desktop
