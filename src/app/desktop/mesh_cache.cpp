/*
 * Keeps mesh data in GPU buffers and uploads it again only when the mesh's version differs from
 * the stored one. Get flattens the separate attribute arrays into Vertex3d records and hands them
 * to the entry's GpuBuffer. The returned pointer belongs to the cache and lasts until Collect or a
 * later Get drops that entry.
 */
#include "app/desktop/mesh_cache.h"

#include <cstddef>

#include "platform/render/mesh.h"

namespace vh::desktop {

// The vertex array records the attribute layout and the index buffer binding, so both are set
// while it is bound. Attribute numbers 0 to 3 must match the layout locations in the scene's
// vertex shader.
GpuBuffer::GpuBuffer() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  auto attr = [](GLuint i, GLint n, std::size_t offset) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, sizeof(Vertex3d), reinterpret_cast<const void*>(offset));
  };
  attr(0, 3, offsetof(Vertex3d, position));
  attr(1, 3, offsetof(Vertex3d, normal));
  attr(2, 4, offsetof(Vertex3d, color));
  attr(3, 2, offsetof(Vertex3d, uv));
  glBindVertexArray(0);
}

GpuBuffer::~GpuBuffer() {
  glDeleteBuffers(1, &ebo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GpuBuffer::Upload(const std::vector<Vertex3d>& v, const std::vector<std::uint32_t>& idx, GLenum usage) {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex3d)), v.data(), usage);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), usage);
  glBindVertexArray(0);
  count_ = idx.size();
}

void GpuBuffer::Draw() const {
  // A buffer that was never filled, or was filled with no indices, draws nothing.
  if (!count_) return;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count_), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

const MeshCache::Entry* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh || mesh->vertices().empty() || mesh->triangles().empty()) return nullptr;
  auto& slot = entries_[mesh.get()];
  // A mesh freed and another allocated at the same address must not reuse the old upload.
  if (slot && slot->mesh.lock() != mesh) slot.reset();
  if (!slot) {
    slot = std::make_unique<Entry>();
    slot->mesh = mesh;
  }
  Entry& e = *slot;
  // A new entry starts at version ~0, which differs from a normal mesh version, so its first Get
  // goes on to upload.
  if (e.version == mesh->version()) return &e;

  const auto& pos = mesh->vertices();
  const auto& nrm = mesh->normals();
  const auto& col = mesh->colors();
  const auto& uv = mesh->uv();
  vertices_.resize(pos.size());
  e.translucent = false;
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (std::size_t i = 0; i < pos.size(); ++i) {
    Vertex3d& v = vertices_[i];
    v.position = pos[i];
    // An attribute array whose length differs from the positions is ignored as a whole: normals
    // become zero, colours white and uvs zero.
    v.normal = i < nrm.size() && nrm.size() == pos.size() ? nrm[i] : glm::vec3(0.0f);
    v.color = col.size() == pos.size() ? col[i] : glm::vec4(1.0f);
    v.uv = uv.size() == pos.size() ? uv[i] : glm::vec2(0.0f);
    if (v.color.a < 0.999f) e.translucent = true;
    lo = glm::min(lo, pos[i]);
    hi = glm::max(hi, pos[i]);
  }
  // The middle of the bounding box, not the mean of the vertices: x values 0, 0 and 4 give 2.
  e.centre = (lo + hi) * 0.5f;
  indices_.clear();
  for (int t : mesh->triangles()) indices_.push_back(static_cast<std::uint32_t>(t));
  e.buffer.Upload(vertices_, indices_, GL_DYNAMIC_DRAW);
  e.version = mesh->version();
  return &e;
}

void MeshCache::Collect() {
  std::erase_if(entries_, [](const auto& kv) { return kv.second->mesh.expired(); });
}

}  // namespace vh::desktop
