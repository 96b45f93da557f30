/*
 * Gathers quads in CPU-side vertex and index arrays and draws them together with a single shader.
 * A pass runs Begin, then Add or AddRect, then Flush; the projection and atlas given to Begin are
 * stored and apply to the whole pass. Shape, fill and corner data travel with the vertices, so
 * different kinds of quad mix in one draw and the order of adding is the order of painting. The
 * constructor, Flush and the destructor make GL calls, so they need the context current.
 */
#include "app/desktop/ui_batch.h"

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace vh::desktop {
namespace {

// The locations 0 to 4 must match the attr calls in the constructor. Shape and extra are passed
// flat because they hold codes and sizes that are equal at all four corners and must reach the
// fragment shader without interpolation.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aExtra;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vExtra;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vExtra = aExtra;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Shapes are signed distances (negative inside) so that their edges are smoothed by one pixel.
// Fills follow the image fill rules: the angle runs in the quad's own 0..1 coordinates.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vExtra;
uniform sampler2D uAtlas;
out vec4 fragColor;
const float PI = 3.14159265;

float ccwAngle(vec2 from, vec2 p) {
  float a = atan(from.x * p.y - from.y * p.x, dot(from, p));
  return a < 0.0 ? a + 2.0 * PI : a;
}
vec2 rotate(vec2 v, float a) { return vec2(v.x * cos(a) - v.y * sin(a), v.x * sin(a) + v.y * cos(a)); }

float fillMask(vec2 uv, int method, int origin, float amount, bool cw) {
  if (!(amount > 0.0)) return 0.0;  // also NaN
  if (amount >= 1.0) return 1.0;
  if (method == 0) return origin == 0 ? step(uv.x, amount) : step(1.0 - amount, uv.x);
  if (method == 1) return origin == 0 ? step(uv.y, amount) : step(1.0 - amount, uv.y);
  vec2 centre;
  vec2 mid;  // the middle of the swept range
  float span;
  if (method == 2) {
    vec2 corners[4] = vec2[4](vec2(0, 0), vec2(0, 1), vec2(1, 1), vec2(1, 0));
    centre = corners[origin & 3];
    mid = normalize(vec2(0.5) - centre);
    span = 0.5 * PI;
  } else if (method == 3) {
    vec2 edges[4] = vec2[4](vec2(0.5, 0), vec2(0, 0.5), vec2(0.5, 1), vec2(1, 0.5));
    centre = edges[origin & 3];
    mid = normalize(vec2(0.5) - centre);
    span = PI;
  } else {
    vec2 starts[4] = vec2[4](vec2(0, -1), vec2(1, 0), vec2(0, 1), vec2(-1, 0));
    centre = vec2(0.5);
    mid = -starts[origin & 3];
    span = 2.0 * PI;
  }
  // Clockwise fills start half a span counter-clockwise of the middle and sweep clockwise.
  vec2 start = rotate(mid, cw ? 0.5 * span : -0.5 * span);
  vec2 p = uv - centre;
  float a = cw ? ccwAngle(p, start) : ccwAngle(start, p);
  if (a > 2.0 * PI - 1e-4) a = 0.0;
  return step(a, amount * span + 1e-5);
}

float coverage(float d) {
  float w = max(fwidth(d), 1e-5);
  return clamp(0.5 - d / w, 0.0, 1.0);
}

float shapeAlpha(int kind, vec2 uv) {
  if (kind == 1) {
    // A heart as an exact distance: two circles on a square turned 45 degrees, the tip at the
    // bottom. It spans x -0.604..0.604 and y 0..1.104, fitted to the quad with a hair of margin.
    vec2 p = vec2((uv.x - 0.5) * 1.232, uv.y * 1.126 - 0.011);
    p.x = abs(p.x);
    float d;
    if (p.y + p.x > 1.0) d = length(p - vec2(0.25, 0.75)) - 0.35355;
    else d = sqrt(min(dot(p - vec2(0.0, 1.0), p - vec2(0.0, 1.0)),
                      dot(p - 0.5 * max(p.x + p.y, 0.0), p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
    return coverage(d);
  }
  if (kind == 2) return coverage(length((uv - 0.5) * 2.0) - 1.0);
  if (kind == 3) {
    vec2 size = vExtra.xy;
    float r = min(vExtra.z, 0.5 * min(size.x, size.y));
    vec2 q = abs((uv - 0.5) * size) - (0.5 * size - vec2(r));
    return coverage(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r);
  }
  if (kind == 4) {
    // Five-pointed star: distance to the star polygon in polar form, good enough for an icon.
    vec2 p = (uv - 0.5) * 2.0;
    float ang = atan(p.x, p.y);
    float sector = 2.0 * PI / 5.0;
    float a = mod(ang + sector * 0.5, sector) - sector * 0.5;
    float r = length(p);
    float inner = 0.45, outer = 1.0;
    float t = abs(a) / (sector * 0.5);
    float edge = mix(outer, inner, t);
    return coverage(r - edge);
  }
  return 1.0;
}

void main() {
  int kind = int(vShape.x + 0.5);
  float alpha;
  if (kind == 10) {
    alpha = texture(uAtlas, vUv).r;
  } else {
    alpha = shapeAlpha(kind, vUv) * fillMask(vUv, int(vShape.y + 0.5), int(vShape.z + 0.5), vShape.w, vExtra.w > 0.5);
  }
  fragColor = vec4(vColor.rgb, vColor.a * alpha);
  if (fragColor.a <= 0.0) discard;
}
)";

}  // namespace

// The vertex array records the attribute layout and the element buffer binding, so Flush only has
// to bind it again. The shader is built in the initialiser list, before any buffer exists.
UiBatch::UiBatch() : shader_(kVertex, kFragment, "ui") {
  uProj_ = shader_.Uniform("uProj");
  uAtlas_ = shader_.Uniform("uAtlas");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  // glVertexAttribPointer captures whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so
  // vbo_ has to be bound before these calls. The offset is in bytes from the start of a Vertex.
  auto attr = [](GLuint i, GLint n, std::size_t offset) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attr(0, 2, offsetof(Vertex, pos));
  attr(1, 2, offsetof(Vertex, uv));
  attr(2, 4, offsetof(Vertex, color));
  attr(3, 4, offsetof(Vertex, shape));
  attr(4, 4, offsetof(Vertex, extra));
  // Unbinding keeps a later element buffer binding elsewhere from being recorded in this vertex
  // array.
  glBindVertexArray(0);
  // Room for 1024 quads, at four vertices and six indices each; a larger pass simply grows the
  // vectors.
  vertices_.reserve(4096);
  indices_.reserve(6144);
}

UiBatch::~UiBatch() {
  glDeleteBuffers(1, &ebo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// Quads added since the last Flush are dropped here. With a canvas of 1080 by 1920, the point
// (540, 960) lands in the middle of the viewport and y grows upwards.
void UiBatch::Begin(glm::vec2 canvasSize, GLuint atlas) {
  proj_ = glm::ortho(0.0f, canvasSize.x, 0.0f, canvasSize.y, -1.0f, 1.0f);
  atlas_ = atlas;
  vertices_.clear();
  indices_.clear();
}

void UiBatch::Add(const Quad& q) {
  // Fully transparent quads take no space, so a pass made only of them leaves Flush with nothing
  // to draw.
  if (q.color.a <= 0.0f) return;
  auto base = static_cast<std::uint32_t>(vertices_.size());
  // Same order as the corners: bottom-left, bottom-right, top-right, top-left.
  const glm::vec2 uvs[4] = {q.uv0, {q.uv1.x, q.uv0.y}, q.uv1, {q.uv0.x, q.uv1.y}};
  // The small integer codes are exact as floats; the shader adds 0.5 and truncates to get them
  // back.
  glm::vec4 shape(static_cast<float>(q.shape), static_cast<float>(q.fill.method), static_cast<float>(q.fill.origin),
                  q.fill.amount);
  glm::vec4 extra(q.size, q.radius, q.fill.clockwise ? 1.0f : 0.0f);
  for (int i = 0; i < 4; ++i) vertices_.push_back(Vertex{q.corners[i], uvs[i], q.color, shape, extra});
  // Two triangles share the diagonal from corner 0 to corner 2. The second quad has base 4 and
  // gives 4, 5, 6 and 4, 6, 7.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
}

// Shape and fill keep their defaults, a plain Rect with amount 1, so the shader's mask is 1 over
// the whole quad.
void UiBatch::AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
  Quad q;
  q.corners[0] = min;
  q.corners[1] = {max.x, min.y};
  q.corners[2] = max;
  q.corners[3] = {min.x, max.y};
  q.color = color;
  Add(q);
}

// An empty pass returns before touching GL state or the draw count. Otherwise depth testing and
// culling stay off and blending stays on afterwards, so later drawing must set what it needs.
void UiBatch::Flush() {
  if (indices_.empty()) return;
  shader_.Use();
  glUniformMatrix4fv(uProj_, 1, GL_FALSE, glm::value_ptr(proj_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glUniform1i(uAtlas_, 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The array buffer binding is not part of the vertex array, hence the explicit bind before the
  // upload.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
               indices_.data(), GL_STREAM_DRAW);
  // Without depth testing, later quads cover earlier ones. Without culling, a quad mirrored by a
  // negative size still shows although its winding is reversed.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that the target's opacity builds up correctly: 0.5 over an
  // opaque pixel gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++drawCalls_;
  // Clearing keeps the capacity for the next pass, and a second Flush in a row draws nothing.
  vertices_.clear();
  indices_.clear();
}

}  // namespace vh::desktop
