/*
 * Paints one frame in a fixed order: sky, opaque meshes, opaque lines, translucent meshes from far
 * to near, translucent lines, then particles. Draw walks the objects once to sort meshes into two
 * lists, and lines and particles are gathered by walks of their own. View, projection, camera
 * position and light are set once per frame on shader_, and SetCommon adds what differs per draw,
 * so shader_ must stay the current program from then on. Lines and particles share one pair of
 * stream vectors and one GPU buffer, so each pass uploads and draws before the next begins.
 */
#include "app/desktop/scene_renderer.h"

#include <algorithm>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "app/common/girl_look.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"

namespace vh::desktop {
namespace {

// The world position goes on to the fragment stage, which needs it for the view direction and,
// through its screen derivatives, for the face normal of meshes that have none.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel, uView, uProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vColor = aColor;
  vUv = aUv;
  gl_Position = uProj * uView * w;
}
)";

// Mode 0: lit (a key light, a sky/ground fill and a faint rim so that figures stand out from the
// floor); 1: flat colour; 2: a soft disc for particles. Surfaces are two-sided: the normal is turned
// towards the viewer, and a mesh without normals takes the face's own.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform int uMode;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
  if (uMode == 2) {
    float r = length(vUv * 2.0 - 1.0);
    if (r > 1.0) discard;
    base.a *= clamp((1.0 - r) * 2.5, 0.0, 1.0);
  } else if (uMode == 0) {
    vec3 n = vNormal;
    if (dot(n, n) < 0.25) n = cross(dFdx(vWorld), dFdy(vWorld));
    n = normalize(n);
    vec3 v = normalize(uCameraPos - vWorld);
    if (dot(n, v) < 0.0) n = -n;
    float diffuse = max(dot(n, uLightDir), 0.0);
    float hemi = 0.5 + 0.5 * n.y;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
    base.rgb = base.rgb * (0.30 + 0.25 * hemi + 0.55 * diffuse) + vec3(rim);
  }
  if (base.a <= 0.0) discard;
  fragColor = base;
}
)";

// One triangle covers the screen without a vertex buffer: vertex ids 0, 1 and 2 give p = (0,0),
// (2,0) and (0,2), so clip corners (-1,-1), (3,-1) and (-1,3). Inside the viewport vPos therefore
// runs from 0 to 1, bottom to top.
const char* kSkyVertex = R"(#version 330 core
out vec2 vPos;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vPos = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// A vertical gradient, with a field of small stars when the sky is dark.
const char* kSkyFragment = R"(#version 330 core
in vec2 vPos;
uniform vec4 uTop;
uniform vec4 uBottom;
uniform float uStars;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
void main() {
  vec3 c = mix(uBottom.rgb, uTop.rgb, smoothstep(0.0, 1.0, vPos.y));
  if (uStars > 0.0) {
    vec2 cell = floor(gl_FragCoord.xy / 6.0);
    float h = hash(cell);
    if (h > 0.992 && vPos.y > 0.35) c += vec3(0.8) * uStars * (h - 0.992) / 0.008;
  }
  fragColor = vec4(c, 1.0);
}
)";

// Decides from the shader's name, case-sensitively; "UI/" counts only at the very start. Without a
// material the mesh is lit.
bool IsUnlit(const Material* m) {
  if (!m) return false;
  const std::string& s = m->shader;
  return s.find("Unlit") != std::string::npos || s.find("Sprites") != std::string::npos ||
         s.find("Particles") != std::string::npos || s.find("UI/") == 0;
}

// The first name the material has wins, so the order of the list is the order of preference.
glm::vec4 PropertyOr(const Material& m, std::initializer_list<const char*> names, glm::vec4 fallback) {
  for (const char* n : names)
    if (m.HasProperty(n)) return m.GetVector(n);
  return fallback;
}

float Luminance(glm::vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

SceneRenderer::SceneRenderer() : shader_(kVertex, kFragment, "scene"), sky_(kSkyVertex, kSkyFragment, "sky") {
  uModel_ = shader_.Uniform("uModel");
  uView_ = shader_.Uniform("uView");
  uProj_ = shader_.Uniform("uProj");
  uNormalMat_ = shader_.Uniform("uNormalMat");
  uColor_ = shader_.Uniform("uColor");
  uMode_ = shader_.Uniform("uMode");
  uCameraPos_ = shader_.Uniform("uCameraPos");
  uLightDir_ = shader_.Uniform("uLightDir");
  uSkyTop_ = sky_.Uniform("uTop");
  uSkyBottom_ = sky_.Uniform("uBottom");
  uSkyStars_ = sky_.Uniform("uStars");
  // A core profile refuses to draw with no vertex array bound, even when the shader reads no
  // attributes, as the sky's does.
  glGenVertexArrays(1, &emptyVao_);
  streamVertices_.reserve(4096);
  streamIndices_.reserve(8192);
}

SceneRenderer::~SceneRenderer() { glDeleteVertexArrays(1, &emptyVao_); }

// Without a sky material both ends of the gradient take the fallback, which gives a flat colour
// and no stars.
void SceneRenderer::DrawSky(const Material* sky, glm::vec4 fallback) {
  glm::vec4 top = fallback, bottom = fallback;
  float stars = 0.0f;
  if (sky) {
    top = PropertyOr(*sky, {"_SkyTint", "_TopColor", "_Color1"}, sky->color);
    // Used when the material names no lower colour: the top colour moved towards white, less so
    // for a dark sky. A top of (0.1, 0.1, 0.3) has luminance about 0.12, so 12% white is mixed in,
    // giving about (0.21, 0.21, 0.38), and the stars come on.
    glm::vec4 horizon = glm::mix(top, glm::vec4(1.0f), Luminance(top) < 0.25f ? 0.12f : 0.35f);
    bottom = PropertyOr(*sky, {"_GroundColor", "_HorizonColor", "_BottomColor", "_Color2"}, horizon);
    stars = Luminance(top) < 0.25f ? 1.0f : 0.0f;
    // Applied last, so exposure scales the gradient but does not change whether the sky counted as
    // dark.
    if (sky->HasProperty("_Exposure")) {
      float exposure = std::max(0.0f, sky->GetFloat("_Exposure"));
      top = glm::vec4(glm::vec3(top) * exposure, top.a);
      bottom = glm::vec4(glm::vec3(bottom) * exposure, bottom.a);
    }
  }
  background_ = top;
  sky_.Use();
  glUniform4fv(uSkyTop_, 1, glm::value_ptr(top));
  glUniform4fv(uSkyBottom_, 1, glm::value_ptr(bottom));
  glUniform1f(uSkyStars_, stars);
  // The sky neither tests nor writes depth, so whatever is drawn later covers it; Draw turns both
  // back on before the opaque pass.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

// Writes to the program in use, so shader_ must be current. The inverse transpose keeps normals
// perpendicular under uneven scale: a scale of (2, 1, 1) multiplies normals by (0.5, 1, 1), and
// the shader normalises them afterwards.
void SceneRenderer::SetCommon(const glm::mat4& model, const glm::vec4& color, int mode) {
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
  glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix3fv(uNormalMat_, 1, GL_FALSE, glm::value_ptr(normal));
  glUniform4fv(uColor_, 1, glm::value_ptr(color));
  glUniform1i(uMode_, mode);
}

void SceneRenderer::DrawItem(const Item& item) {
  SetCommon(item.model, item.color, item.lit ? 0 : 1);
  item.mesh->buffer.Draw();
  ++stats_.drawCalls;
  // Triangles are counted for meshes only; the sky, lines and particles add to drawCalls alone.
  stats_.triangles += static_cast<int>(item.mesh->buffer.indexCount() / 3);
}

void SceneRenderer::Draw(Runtime& rt) {
  stats_ = {};
  // Runs before the lists are built, because items keep raw pointers to cache entries until the
  // end of the frame.
  meshes_.Collect();
  Camera* cam = Camera::active();
  if (!cam) {
    // No camera: the plain sky colour, as the engine shows "no cameras rendering".
    DrawSky(RenderSettings::skybox(), RenderSettings::skyColor());
    return;
  }
  DrawSky(RenderSettings::skybox(), cam->backgroundColor);

  view_ = cam->viewMatrix();
  proj_ = cam->projectionMatrix();
  cameraPos_ = cam->transform().position();
  glm::vec3 forward = cam->transform().forward();

  opaque_.clear();
  translucent_.clear();
  const GirlLook girl = GirlLook::FromStore();
  rt.ForEachObject([&](GameObject& go) {
    if (!go.activeInHierarchy()) return;
    auto* renderer = go.GetComponent<MeshRenderer>();
    if (!renderer || !renderer->enabled()) return;
    auto* filter = go.GetComponent<MeshFilter>();
    if (!filter) return;
    const MeshCache::Entry* mesh = meshes_.Get(filter->sharedMesh);
    if (!mesh) return;
    const Material* mat = renderer->sharedMaterial();
    Item item;
    item.mesh = mesh;
    item.model = go.transform().localToWorldMatrix();
    item.color = girl.Apply(go, mat ? mat->color : glm::vec4(0.85f, 0.85f, 0.85f, 1.0f));
    item.lit = !IsUnlit(mat);
    glm::vec3 centre(item.model * glm::vec4(mesh->centre, 1.0f));
    // Depth is measured along the view axis, not as straight distance: with the camera at the
    // origin and forward (0,0,1), a centre at (3,0,4) has depth 4, not 5. One value serves the
    // whole mesh, so intersecting translucent meshes are not split.
    item.depth = glm::dot(centre - cameraPos_, forward);
    // Any one of these is enough: the final tint's alpha, a translucent vertex colour, or the
    // shader's name. The 0.999 leaves room for rounding in an alpha meant to be 1.
    bool blended = item.color.a < 0.999f || mesh->translucent ||
                   (mat && (mat->shader.find("Transparent") != std::string::npos ||
                            mat->shader.find("Fade") != std::string::npos));
    (blended ? translucent_ : opaque_).push_back(item);
  });

  shader_.Use();
  glUniformMatrix4fv(uView_, 1, GL_FALSE, glm::value_ptr(view_));
  glUniformMatrix4fv(uProj_, 1, GL_FALSE, glm::value_ptr(proj_));
  glUniform3fv(uCameraPos_, 1, glm::value_ptr(cameraPos_));
  // Points from the surface towards the light, mostly from above. The shader uses it as given, so
  // it has to be unit length here.
  glm::vec3 light = glm::normalize(glm::vec3(-0.35f, 0.85f, -0.45f));
  glUniform3fv(uLightDir_, 1, glm::value_ptr(light));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // Both sides of every surface are drawn, which matches the shader turning normals towards the
  // viewer and spares the ribbons a fixed winding.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  for (const Item& item : opaque_) DrawItem(item);
  DrawLines(rt, *cam, false);

  // Translucent surfaces (the watcher's cone): farthest first, blended, not hiding each other.
  std::stable_sort(translucent_.begin(), translucent_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that blending over an opaque pixel keeps it opaque: 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Only depth writes stop; the test stays on, so opaque surfaces still hide translucent ones
  // behind them.
  glDepthMask(GL_FALSE);
  // Flat surfaces on the floor would fight with it; pull them towards the camera a little.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  for (const Item& item : translucent_) DrawItem(item);
  glDisable(GL_POLYGON_OFFSET_FILL);
  DrawLines(rt, *cam, true);
  DrawParticles(rt, *cam);
  // Depth writes come back on because a later glClear of the depth buffer obeys this mask.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

// Called twice a frame, and each line belongs to exactly one of the two passes. All lines of a
// pass go into one buffer and one draw call, which is why points are moved to world space and
// tints multiplied into the vertex colours here.
void SceneRenderer::DrawLines(Runtime& rt, const Camera& cam, bool translucentPass) {
  streamVertices_.clear();
  streamIndices_.clear();
  rt.ForEachObject([&](GameObject& go) {
    if (!go.activeInHierarchy()) return;
    auto* line = go.GetComponent<LineRenderer>();
    if (!line || !line->enabled() || line->positions.size() < 2) return;
    const Material* mat = line->material.get();
    glm::vec4 tint = mat ? mat->color : glm::vec4(1.0f);
    // The fainter end decides: start alpha 1 and end alpha 0.5 under an opaque tint make the whole
    // line translucent.
    bool translucent = tint.a * std::min(line->startColor.a, line->endColor.a) < 0.999f;
    if (translucent != translucentPass) return;
    glm::mat4 toWorld = line->useWorldSpace ? glm::mat4(1.0f) : go.transform().localToWorldMatrix();
    std::vector<glm::vec3> pts;
    pts.reserve(line->positions.size() + 1);
    for (const auto& p : line->positions) pts.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
    // Repeating the first point closes the ring, so 4 positions become 5 points with t = 0, 0.25,
    // 0.5, 0.75 and 1.
    if (line->loop) pts.push_back(pts.front());
    std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
      float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
      // End points follow their only segment, and inner points the chord between both neighbours,
      // so adjoining segments share an edge at the bend. The check for two positions above keeps i
      // - 1 valid at the last point.
      glm::vec3 dir = i + 1 < n ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
      if (i > 0 && i + 1 < n) dir = pts[i + 1] - pts[i - 1];
      glm::vec3 toCam = cam.transform().position() - pts[i];
      glm::vec3 side = glm::cross(dir, toCam);
      float len = glm::length(side);
      // The cross product vanishes when a segment points straight at the camera or two points
      // coincide; a fixed side avoids dividing by zero.
      side = len > 1e-6f ? side / len : glm::vec3(1, 0, 0);
      float half = 0.5f * line->WidthAt(t);
      glm::vec4 c = glm::mix(line->startColor, line->endColor, t) * tint;
      auto base = static_cast<std::uint32_t>(streamVertices_.size());
      streamVertices_.push_back(Vertex3d{pts[i] - side * half, glm::vec3(0.0f), c, glm::vec2(0.0f)});
      streamVertices_.push_back(Vertex3d{pts[i] + side * half, glm::vec3(0.0f), c, glm::vec2(0.0f)});
      // Joins this point's pair to the pair the next pass of the loop adds: with base = 4 the
      // triangles are 4, 5, 7 and 4, 7, 6. The last point adds no indices, so separate lines stay
      // unconnected.
      if (i + 1 < n)
        for (std::uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) streamIndices_.push_back(base + k);
    }
  });
  if (streamIndices_.empty()) return;
  stream_.Upload(streamVertices_, streamIndices_, GL_STREAM_DRAW);
  SetCommon(glm::mat4(1.0f), glm::vec4(1.0f), 1);
  stream_.Draw();
  ++stats_.drawCalls;
}

// Builds one square per particle from the camera's right and up axes, so each faces the view, and
// draws them together in the order found, without sorting.
void SceneRenderer::DrawParticles(Runtime& rt, const Camera& cam) {
  streamVertices_.clear();
  streamIndices_.clear();
  glm::vec3 right = cam.transform().right(), up = cam.transform().up();
  rt.ForEachObject([&](GameObject& go) {
    if (!go.activeInHierarchy()) return;
    auto* ps = go.GetComponent<ParticleSystem>();
    if (!ps || !ps->enabled()) return;
    for (const Particle& p : ps->particles()) {
      // A particle with no positive lifetime counts as finished and gets alpha 0. Halfway through
      // its life alpha is multiplied by 1 - 0.25 = 0.75; past the end it turns negative, and the
      // shader discards the fragment.
      float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
      glm::vec4 c = p.color;
      c.a *= 1.0f - life * life;  // fade out towards the end of life
      float h = 0.5f * p.size;
      auto base = static_cast<std::uint32_t>(streamVertices_.size());
      const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      const glm::vec2 off[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int k = 0; k < 4; ++k)
        streamVertices_.push_back(
            Vertex3d{p.position + (right * off[k].x + up * off[k].y) * h, glm::vec3(0.0f), c, uv[k]});
      for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) streamIndices_.push_back(base + k);
    }
  });
  if (streamIndices_.empty()) return;
  stream_.Upload(streamVertices_, streamIndices_, GL_STREAM_DRAW);
  // Mode 2 cuts each square to a disc using its uv, whose centre (0.5, 0.5) is the disc's middle.
  SetCommon(glm::mat4(1.0f), glm::vec4(1.0f), 2);
  stream_.Draw();
  ++stats_.drawCalls;
}

}  // namespace vh::desktop
