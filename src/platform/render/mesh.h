#pragma once
// A mesh: vertices, triangle indices, normals, colours and texture coordinates, plus the built-in
// shapes by name ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", the engine's sizes).
//
// Winding: a triangle (a, b, c) faces the side that cross(b - a, c - a) points to; that is the
// engine's clockwise-front convention in its left-handed world, and counter-clockwise once a
// renderer flips z into right-handed camera space (Camera::viewMatrix does).
//
// Setters copy into storage the mesh keeps: rebuilding a mesh of the same size every frame reuses
// that storage and allocates nothing once it has grown. version() changes with every edit, so a
// renderer can tell when to upload again.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/codec.h"

namespace vh {

class Mesh;

// Fills a mesh when it is first read after FillOnRead (what only a renderer reads need not be built
// where nothing draws).
class MeshSource {
 public:
  virtual void FillMesh(Mesh& mesh) = 0;

 protected:
  ~MeshSource() = default;
};

class Mesh {
 public:
  std::string name;

  // The next read of any array, count, bound or version first has `source` fill the mesh (once).
  // nullptr: nothing pending. The source must stay alive while it is pending.
  void FillOnRead(MeshSource* source) { pending_.source = source; }
  [[nodiscard]] bool fillPending() const { return pending_.source != nullptr; }

  // Empties every array but keeps their storage.
  void Clear();
  void SetVertices(std::span<const glm::vec3> vertices);
  // Indices, three per triangle, into the vertices. Out of range indices or a count that is not a
  // multiple of 3 are refused with an error line, and the triangles stay as they were.
  void SetTriangles(std::span<const int> triangles);
  void SetNormals(std::span<const glm::vec3> normals);
  void SetColors(std::span<const glm::vec4> colors);
  void SetUVs(std::span<const glm::vec2> uv);
  // Area-weighted vertex normals from the triangles (a vertex of no triangle gets (0, 0, 0)).
  void RecalculateNormals();
  void RecalculateBounds();

  [[nodiscard]] const std::vector<glm::vec3>& vertices() const { return Settled().vertices_; }
  [[nodiscard]] const std::vector<int>& triangles() const { return Settled().triangles_; }
  [[nodiscard]] const std::vector<glm::vec3>& normals() const { return Settled().normals_; }
  [[nodiscard]] const std::vector<glm::vec4>& colors() const { return Settled().colors_; }
  [[nodiscard]] const std::vector<glm::vec2>& uv() const { return Settled().uv_; }
  [[nodiscard]] int vertexCount() const { return static_cast<int>(Settled().vertices_.size()); }
  [[nodiscard]] glm::vec3 boundsMin() const { return Settled().boundsMin_; }  // local units
  [[nodiscard]] glm::vec3 boundsMax() const { return Settled().boundsMax_; }
  [[nodiscard]] std::uint64_t version() const { return Settled().version_; }

  // A built-in shape shared by everyone who asks; nullptr for an unknown name.
  static std::shared_ptr<const Mesh> Primitive(std::string_view shape);
  static bool IsPrimitiveName(std::string_view shape);

 private:
  const Mesh& Settled() const {
    if (pending_.source) {
      MeshSource* s = pending_.source;
      pending_.source = nullptr;
      s->FillMesh(const_cast<Mesh&>(*this));  // a pending mesh is never a shared constant one
    }
    return *this;
  }

  // A copy of a mesh is made from its filled contents and has nothing pending.
  struct Pending {
    MeshSource* source = nullptr;
    Pending() = default;
    Pending(const Pending&) {}
    Pending& operator=(const Pending&) { return *this; }
  };
  mutable Pending pending_;
  std::vector<glm::vec3> vertices_;
  std::vector<int> triangles_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec4> colors_;
  std::vector<glm::vec2> uv_;
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
  std::uint64_t version_ = 0;
};

using MeshPtr = std::shared_ptr<const Mesh>;

// A mesh field in content: a built-in shape name, or null.
template <>
struct Codec<MeshPtr> {
  static std::string TypeName() { return "Mesh"; }
  static void Load(MeshPtr& v, const nlohmann::json& j, LoadContext& ctx);
  static std::string Text(const MeshPtr& v) { return v ? v->name : "null"; }
  static void Parse(MeshPtr& v, std::string_view s);
};

}  // namespace vh
