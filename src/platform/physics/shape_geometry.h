#pragma once
// Private to the physics folder: the world-space geometry of one collider and the exact tests the
// queries run on it. Bullet's broadphase finds the candidates; these tests decide, so that a hit
// exactly at the query radius, a ray starting inside a shape and the normal at the hit are ours to
// define (Bullet's convex casts add margins and report rays from inside as hits at 0).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vh::detail {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, ConvexHull };

// A convex polytope in the collider's scaled local frame: the transform's origin and axes, with the
// lossy scale already applied to the points.
struct HullTopology {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;          // outward, one per face
  std::vector<float> offsets;              // face plane: dot(normal, x) == offset
  std::vector<std::uint16_t> faceStart;    // face f uses faceVerts[faceStart[f] .. faceStart[f + 1])
  std::vector<std::uint16_t> faceVerts;    // counter-clockwise about the outward normal
};

// Builds the hull of the points; false (and an empty hull) when they span no volume.
bool BuildHull(const std::vector<glm::vec3>& points, HullTopology& out);

struct ShapeGeometry {
  ShapeKind kind = ShapeKind::Box;
  // Local, scaled parameters (set when the shape is built).
  glm::vec3 localCenter{0.0f};  // offset from the transform origin, in its scaled local frame
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere, capsule
  float halfSegment = 0.0f;     // capsule: half the length of the inner segment
  int axis = 1;                 // capsule: 0 x, 1 y, 2 z
  HullTopology hull;            // convex hull

  // World pose (set on every sync).
  glm::vec3 center{0.0f};  // box and sphere centre, capsule midpoint, hull: the transform origin
  glm::mat3 axes{1.0f};    // columns: the collider's world axes
  glm::vec3 p0{0.0f}, p1{0.0f};  // capsule segment
  std::vector<glm::vec3> worldVertices;
  std::vector<glm::vec3> worldNormals;
  std::vector<float> worldOffsets;
};

// Places the geometry at a transform's world position and rotation (no allocation once built).
void PoseGeometry(ShapeGeometry& g, const glm::vec3& position, const glm::quat& rotation);

// Closest entry of the ray o + t·d (d unit length) with 0 <= t <= maxDistance. A ray whose origin is
// strictly inside the shape does not hit it; one starting on the surface and pointing in hits at 0.
bool RaycastGeometry(const ShapeGeometry& g, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& t,
                     glm::vec3& normal);

// Distance from p to the shape; 0 when p is inside.
float DistanceToGeometry(const ShapeGeometry& g, const glm::vec3& p);

}  // namespace vh::detail
