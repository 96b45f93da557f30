/*
 * Builds a triangle fan from a point list once, on Awake.
 */
#include "toolkit/fan_mesh.h"

#include "platform/render/mesh_renderer.h"

namespace vh {

void FanMesh::Awake() {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter) throw MissingReference("'" + gameObject().name + "' has a FanMesh but no MeshFilter");
  Mesh& mesh = filter->mesh();
  mesh.Clear();
  // Fewer than three points make no triangle, so the mesh stays empty.
  if (points.size() < 3) return;
  std::vector<int> triangles;
  // Five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
    triangles.push_back(0);
    triangles.push_back(i);
    triangles.push_back(i + 1);
  }
  mesh.name = "Fan";
  mesh.SetVertices(points);
  mesh.SetTriangles(triangles);
  mesh.RecalculateNormals();
}

}  // namespace vh
