#include "platform/render/mesh.h"

#include <array>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace vh {
namespace {

constexpr float kPi = 3.14159265358979f;

// Builds shapes with triangles facing outwards (cross(b - a, c - a) away from the centre).
class ShapeBuilder {
 public:
  std::vector<glm::vec3> v;
  std::vector<glm::vec3> n;
  std::vector<glm::vec2> t;
  std::vector<int> tri;

  int Vertex(glm::vec3 p, glm::vec3 normal, glm::vec2 uv) {
    v.push_back(p);
    n.push_back(normal);
    t.push_back(uv);
    return static_cast<int>(v.size() - 1);
  }
  // A triangle that faces `outward`, whatever order the corners come in.
  void Triangle(int a, int b, int c, glm::vec3 outward) {
    glm::vec3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
    if (glm::dot(f, outward) < 0.0f) std::swap(b, c);
    tri.insert(tri.end(), {a, b, c});
  }
  // A quad a-b-c-d (in order around it) facing outward.
  void Quad(int a, int b, int c, int d, glm::vec3 outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }
  // A grid of rows x cols quads over a surface given by a point function of (u, v) in 0..1.
  template <class P, class N>
  void Surface(int cols, int rows, P point, N normal, glm::vec2 uvScale = {1, 1}, float vOffset = 0.0f) {
    int base = static_cast<int>(v.size());
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= cols; ++c) {
        float u = static_cast<float>(c) / cols, w = static_cast<float>(r) / rows;
        Vertex(point(u, w), normal(u, w), {u * uvScale.x, w * uvScale.y + vOffset});
      }
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        int i0 = base + r * (cols + 1) + c;
        int i1 = i0 + 1, i2 = i0 + cols + 2, i3 = i0 + cols + 1;
        glm::vec3 out = normal((c + 0.5f) / cols, (r + 0.5f) / rows);
        // Degenerate quads at the poles: keep only the triangle with area.
        glm::vec3 f1 = glm::cross(v[i1] - v[i0], v[i2] - v[i0]);
        glm::vec3 f2 = glm::cross(v[i2] - v[i0], v[i3] - v[i0]);
        if (glm::dot(f1, f1) > 1e-12f) Triangle(i0, i1, i2, out);
        if (glm::dot(f2, f2) > 1e-12f) Triangle(i0, i2, i3, out);
      }
  }
  std::shared_ptr<Mesh> Build(std::string name) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    m->SetVertices(v);
    m->SetNormals(n);
    m->SetUVs(t);
    m->SetTriangles(tri);
    m->RecalculateBounds();
    return m;
  }
};

std::shared_ptr<Mesh> MakeCube() {
  ShapeBuilder b;
  const std::array<glm::vec3, 6> normals = {glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                            glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
  for (glm::vec3 nrm : normals) {
    glm::vec3 a = std::fabs(nrm.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 u = glm::cross(nrm, a);
    glm::vec3 w = glm::cross(nrm, u);
    glm::vec3 c = nrm * 0.5f;
    int i0 = b.Vertex(c - u * 0.5f - w * 0.5f, nrm, {0, 0});
    int i1 = b.Vertex(c + u * 0.5f - w * 0.5f, nrm, {1, 0});
    int i2 = b.Vertex(c + u * 0.5f + w * 0.5f, nrm, {1, 1});
    int i3 = b.Vertex(c - u * 0.5f + w * 0.5f, nrm, {0, 1});
    b.Quad(i0, i1, i2, i3, nrm);
  }
  return b.Build("Cube");
}

glm::vec3 SpherePoint(float u, float w, float radius) {
  float phi = u * 2.0f * kPi, theta = w * kPi;  // theta from the bottom pole
  return {radius * std::sin(theta) * std::cos(phi), -radius * std::cos(theta), radius * std::sin(theta) * std::sin(phi)};
}

std::shared_ptr<Mesh> MakeSphere() {
  ShapeBuilder b;
  b.Surface(24, 16, [](float u, float w) { return SpherePoint(u, w, 0.5f); },
            [](float u, float w) { return SpherePoint(u, w, 1.0f); });
  return b.Build("Sphere");
}

// A capsule along y: radius 0.5, height 2 (two hemispheres joined by a cylinder of height 1).
std::shared_ptr<Mesh> MakeCapsule() {
  ShapeBuilder b;
  auto hemi = [&](float w0, float w1, float yShift) {
    b.Surface(24, 8,
              [=](float u, float w) { return SpherePoint(u, w0 + (w1 - w0) * w, 0.5f) + glm::vec3(0, yShift, 0); },
              [=](float u, float w) { return SpherePoint(u, w0 + (w1 - w0) * w, 1.0f); });
  };
  hemi(0.0f, 0.5f, -0.5f);
  b.Surface(24, 1,
            [](float u, float w) {
              float phi = u * 2.0f * kPi;
              return glm::vec3(0.5f * std::cos(phi), -0.5f + w, 0.5f * std::sin(phi));
            },
            [](float u, float) {
              float phi = u * 2.0f * kPi;
              return glm::vec3(std::cos(phi), 0.0f, std::sin(phi));
            });
  hemi(0.5f, 1.0f, 0.5f);
  return b.Build("Capsule");
}

// A cylinder along y: radius 0.5, height 2, with caps.
std::shared_ptr<Mesh> MakeCylinder() {
  ShapeBuilder b;
  b.Surface(24, 1,
            [](float u, float w) {
              float phi = u * 2.0f * kPi;
              return glm::vec3(0.5f * std::cos(phi), -1.0f + 2.0f * w, 0.5f * std::sin(phi));
            },
            [](float u, float) {
              float phi = u * 2.0f * kPi;
              return glm::vec3(std::cos(phi), 0.0f, std::sin(phi));
            });
  for (float y : {-1.0f, 1.0f}) {
    glm::vec3 nrm(0, y, 0);
    int centre = b.Vertex({0, y, 0}, nrm, {0.5f, 0.5f});
    int first = static_cast<int>(b.v.size());
    for (int i = 0; i <= 24; ++i) {
      float phi = static_cast<float>(i) / 24.0f * 2.0f * kPi;
      b.Vertex({0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, nrm, {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    for (int i = 0; i < 24; ++i) b.Triangle(centre, first + i, first + i + 1, nrm);
  }
  return b.Build("Cylinder");
}

// A plane of 10 x 10 units in x-z facing +y, 10 x 10 quads.
std::shared_ptr<Mesh> MakePlane() {
  ShapeBuilder b;
  b.Surface(10, 10, [](float u, float w) { return glm::vec3(5.0f - 10.0f * u, 0.0f, 5.0f - 10.0f * w); },
            [](float, float) { return glm::vec3(0, 1, 0); });
  return b.Build("Plane");
}

// A quad of 1 x 1 units in x-y facing -z (towards a camera that looks along +z).
std::shared_ptr<Mesh> MakeQuad() {
  ShapeBuilder b;
  glm::vec3 nrm(0, 0, -1);
  int i0 = b.Vertex({-0.5f, -0.5f, 0}, nrm, {0, 0});
  int i1 = b.Vertex({0.5f, -0.5f, 0}, nrm, {1, 0});
  int i2 = b.Vertex({0.5f, 0.5f, 0}, nrm, {1, 1});
  int i3 = b.Vertex({-0.5f, 0.5f, 0}, nrm, {0, 1});
  b.Quad(i0, i1, i2, i3, nrm);
  return b.Build("Quad");
}

}  // namespace

void Mesh::Clear() {
  Settled();  // a pending fill comes first, as if it had been made when asked for
  vertices_.clear();
  triangles_.clear();
  normals_.clear();
  colors_.clear();
  uv_.clear();
  boundsMin_ = boundsMax_ = glm::vec3(0.0f);
  ++version_;
}

void Mesh::SetVertices(std::span<const glm::vec3> vertices) {
  Settled();  // a pending fill comes first, as if it had been made when asked for
  vertices_.assign(vertices.begin(), vertices.end());
  ++version_;
}

void Mesh::SetTriangles(std::span<const int> triangles) {
  Settled();  // a pending fill comes first, as if it had been made when asked for
  if (triangles.size() % 3 != 0) {
    Debug::LogErrorf("Mesh '{}': {} triangle indices are not a multiple of 3; triangles not set", name, triangles.size());
    return;
  }
  for (int i : triangles)
    if (i < 0 || i >= vertexCount()) {
      Debug::LogErrorf("Mesh '{}': triangle index {} is outside the {} vertices; triangles not set", name, i, vertexCount());
      return;
    }
  triangles_.assign(triangles.begin(), triangles.end());
  ++version_;
}

void Mesh::SetNormals(std::span<const glm::vec3> normals) {
  Settled();  // a pending fill comes first, as if it had been made when asked for
  normals_.assign(normals.begin(), normals.end());
  ++version_;
}

void Mesh::SetColors(std::span<const glm::vec4> colors) {
  Settled();  // a pending fill comes first, as if it had been made when asked for
  colors_.assign(colors.begin(), colors.end());
  ++version_;
}

void Mesh::SetUVs(std::span<const glm::vec2> uv) {
  Settled();  // a pending fill comes first, as if it had been made when asked for
  uv_.assign(uv.begin(), uv.end());
  ++version_;
}

void Mesh::RecalculateNormals() {
  Settled();  // a pending fill comes first, as if it had been made when asked for
  normals_.assign(vertices_.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    if (a >= vertexCount() || b >= vertexCount() || c >= vertexCount()) continue;  // vertices shrank since
    glm::vec3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);  // length = 2 x area
    normals_[a] += f;
    normals_[b] += f;
    normals_[c] += f;
  }
  for (glm::vec3& n : normals_) {
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0.0f);
  }
  ++version_;
}

void Mesh::RecalculateBounds() {
  Settled();  // a pending fill comes first, as if it had been made when asked for
  if (vertices_.empty()) {
    boundsMin_ = boundsMax_ = glm::vec3(0.0f);
  } else {
    boundsMin_ = boundsMax_ = vertices_.front();
    for (const glm::vec3& p : vertices_) {
      boundsMin_ = glm::min(boundsMin_, p);
      boundsMax_ = glm::max(boundsMax_, p);
    }
  }
  ++version_;
}

bool Mesh::IsPrimitiveName(std::string_view shape) {
  return shape == "Cube" || shape == "Sphere" || shape == "Capsule" || shape == "Cylinder" || shape == "Plane" ||
         shape == "Quad";
}

std::shared_ptr<const Mesh> Mesh::Primitive(std::string_view shape) {
  static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
  if (auto it = cache.find(shape); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (shape == "Cube") m = MakeCube();
  else if (shape == "Sphere") m = MakeSphere();
  else if (shape == "Capsule") m = MakeCapsule();
  else if (shape == "Cylinder") m = MakeCylinder();
  else if (shape == "Plane") m = MakePlane();
  else if (shape == "Quad") m = MakeQuad();
  else return nullptr;
  cache.emplace(std::string(shape), m);
  return m;
}

void Codec<MeshPtr>::Load(MeshPtr& v, const nlohmann::json& j, LoadContext&) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) ThrowTypeError(j, "a built-in mesh name (Cube, Sphere, Capsule, Cylinder, Plane, Quad) or null");
  v = Mesh::Primitive(j.get<std::string>());
  if (!v)
    throw ContentError("unknown mesh '" + j.get<std::string>() + "' (expected Cube, Sphere, Capsule, Cylinder, Plane or Quad)");
}

void Codec<MeshPtr>::Parse(MeshPtr& v, std::string_view s) {
  if (s == "null") {
    v = nullptr;
    return;
  }
  MeshPtr m = Mesh::Primitive(s);
  if (!m) throw ValueError("unknown mesh '" + std::string(s) + "'");
  v = m;
}

}  // namespace vh
