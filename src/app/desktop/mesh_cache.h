#pragma once
// GPU copies of the meshes the scene draws: built-in shapes once, meshes built at run time again
// whenever their version changes. Entries of meshes nobody holds any more are dropped.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/gl.h"

namespace vh {
class Mesh;
}

namespace vh::desktop {

// The vertex every 3D draw uses: position, normal (zero when the mesh has none), colour, uv.
struct Vertex3d {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 color;
  glm::vec2 uv;
};

// A vertex array with its buffers, filled from a mesh or streamed each frame.
class GpuBuffer {
 public:
  GpuBuffer();
  ~GpuBuffer();
  GpuBuffer(const GpuBuffer&) = delete;
  GpuBuffer& operator=(const GpuBuffer&) = delete;

  void Upload(const std::vector<Vertex3d>& vertices, const std::vector<std::uint32_t>& indices, GLenum usage);
  void Draw() const;
  [[nodiscard]] std::size_t indexCount() const { return count_; }

 private:
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::size_t count_ = 0;
};

class MeshCache {
 public:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t version = ~0ull;
    GpuBuffer buffer;
    bool translucent = false;  // some vertex colour has alpha below 1
    glm::vec3 centre{0.0f};    // local units, for sorting
  };

  // The GPU copy of a mesh, uploaded now if it changed; nullptr for an empty mesh.
  const Entry* Get(const std::shared_ptr<const Mesh>& mesh);
  // Drops entries whose mesh is gone; call once a frame.
  void Collect();
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<const Mesh*, std::unique_ptr<Entry>> entries_;
  std::vector<Vertex3d> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace vh::desktop
