#pragma once
// Draws the 3D view of the active camera: the sky, mesh renderers (lit or unlit by their material's
// shader, translucent ones blended back to front after the opaque ones), line renderers as ribbons
// facing the camera, and particle systems as soft discs.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/mesh_cache.h"
#include "app/desktop/shader.h"

namespace vh {
class Camera;
class Material;
class Runtime;
}  // namespace vh

namespace vh::desktop {

struct SceneStats {
  int drawCalls = 0;
  int triangles = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Into the current viewport, which has the runtime screen's aspect.
  void Draw(Runtime& rt);
  [[nodiscard]] const SceneStats& stats() const { return stats_; }
  // The colour behind everything this frame (the sky's, or the camera's background).
  [[nodiscard]] glm::vec4 backgroundColor() const { return background_; }

 private:
  struct Item {
    const MeshCache::Entry* mesh = nullptr;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    bool lit = true;
    float depth = 0.0f;  // distance along the view, for sorting translucent items
  };
  void DrawSky(const Material* sky, glm::vec4 fallback);
  void DrawItem(const Item& item);
  void DrawLines(Runtime& rt, const Camera& cam, bool translucentPass);
  void DrawParticles(Runtime& rt, const Camera& cam);
  void SetCommon(const glm::mat4& model, const glm::vec4& color, int mode);

  Shader shader_;
  Shader sky_;
  GLint uModel_ = -1, uView_ = -1, uProj_ = -1, uNormalMat_ = -1, uColor_ = -1, uMode_ = -1, uCameraPos_ = -1,
        uLightDir_ = -1;
  GLint uSkyTop_ = -1, uSkyBottom_ = -1, uSkyStars_ = -1;
  GLuint emptyVao_ = 0;
  MeshCache meshes_;
  GpuBuffer stream_;  // lines and particles, rebuilt each frame
  std::vector<Vertex3d> streamVertices_;
  std::vector<std::uint32_t> streamIndices_;
  std::vector<Item> opaque_, translucent_;
  glm::mat4 view_{1.0f}, proj_{1.0f};
  glm::vec3 cameraPos_{0.0f};
  glm::vec4 background_{0.0f};
  SceneStats stats_;
};

}  // namespace vh::desktop
