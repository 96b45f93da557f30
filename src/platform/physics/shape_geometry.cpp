/*
 * Places collider shapes in the world and answers ray and distance questions about them. The local
 * parameters come first, with BuildHull supplying the faces of a convex shape; PoseGeometry must
 * then run before a query, since the tests read the world pose it writes. Ray directions must have
 * unit length, or t would not be a distance. Rays that start inside a shape miss it, while
 * distances from inside are 0.
 */
#include "platform/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <LinearMath/btConvexHullComputer.h>

namespace vh::detail {
namespace {

constexpr float kParallel = 1e-12f;  // |direction component| below this counts as parallel to a face

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  if (len2 <= 0.0f) return a;
  float s = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * s;
}

// Ray against a sphere for an origin known to be outside it or on it.
bool RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float& t) {
  glm::vec3 m = o - c;
  float b = glm::dot(m, d);
  float cc = glm::dot(m, m) - r * r;
  if (cc < 0.0f || b > 0.0f) return false;  // inside, or outside and pointing away
  // Solves |m + t·d|² = r² for unit d. With r = 1 and an origin 3 away pointing straight at the
  // centre, b = -3, cc = 8 and disc = 1, so t = 3 - 1 = 2.
  float disc = b * b - cc;
  if (disc < 0.0f) return false;
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

bool RayBox(const ShapeGeometry& g, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& t,
            glm::vec3& normal) {
  // In the box's own axes each pair of faces becomes a slab from -h to h. The transpose undoes the
  // rotation because the columns of axes are orthonormal.
  glm::vec3 ol = glm::transpose(g.axes) * (o - g.center);
  glm::vec3 dl = glm::transpose(g.axes) * d;
  float tnear = -std::numeric_limits<float>::infinity();
  float tfar = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    float h = g.halfExtents[i];
    if (std::fabs(dl[i]) < kParallel) {
      // A ray parallel to a slab is inside it for its whole length or never, so the origin
      // decides.
      if (ol[i] < -h || ol[i] > h) return false;
      continue;
    }
    float inv = 1.0f / dl[i];
    float t1 = (-h - ol[i]) * inv;
    float t2 = (h - ol[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    // The ray is in the box once it has entered the last slab. With h = 0.5, an origin at -2 and
    // direction +1, the slab spans t = 1.5 to 2.5, and the normal's sign is -1, facing back at the
    // ray.
    if (t1 > tnear) {
      tnear = t1;
      axis = i;
      sign = dl[i] > 0.0f ? -1.0f : 1.0f;
    }
    tfar = std::min(tfar, t2);
    if (tnear > tfar) return false;
  }
  if (axis < 0 || tnear < 0.0f || tnear > maxDistance) return false;  // tnear < 0: inside or behind
  t = tnear;
  normal = g.axes[axis] * sign;
  return true;
}

bool RayCapsule(const ShapeGeometry& g, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& t,
                glm::vec3& normal) {
  const float r = g.radius;
  glm::vec3 closest = ClosestOnSegment(o, g.p0, g.p1);
  if (glm::dot(o - closest, o - closest) < r * r) return false;  // starts inside
  float best = std::numeric_limits<float>::infinity();
  // The side: the infinite cylinder, clipped to the segment.
  glm::vec3 ba = g.p1 - g.p0;
  float baba = glm::dot(ba, ba);
  if (baba > 0.0f) {
    glm::vec3 oa = o - g.p0;
    float bard = glm::dot(ba, d);
    float baoa = glm::dot(ba, oa);
    float a = baba - bard * bard;
    // a is |ba|² times the squared sine of the angle between ray and axis; near zero the ray runs
    // along the axis and can only enter through a cap.
    if (a > kParallel * baba) {
      float b = baba * glm::dot(d, oa) - baoa * bard;
      float c = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
      float h = b * b - a * c;
      if (h >= 0.0f) {
        float tc = (-b - std::sqrt(h)) / a;
        // y is the hit's position along the axis times the segment's length, so 0 to baba covers
        // the part between the two ends.
        float y = baoa + tc * bard;
        if (tc >= 0.0f && y >= 0.0f && y <= baba) best = tc;
      }
    }
  }
  // The caps.
  float ts = 0.0f;
  // The check at the top already put the origin outside both spheres, as RaySphere requires. A ray
  // reaching a sphere's inner half has crossed the capsule's surface earlier, so the minimum still
  // picks the true entry.
  if (RaySphere(g.p0, r, o, d, ts)) best = std::min(best, ts);
  if (RaySphere(g.p1, r, o, d, ts)) best = std::min(best, ts);
  if (!(best <= maxDistance)) return false;
  t = best;
  glm::vec3 q = o + d * t;
  glm::vec3 n = q - ClosestOnSegment(q, g.p0, g.p1);
  float len = glm::length(n);
  normal = len > 0.0f ? n / len : -d;
  return true;
}

bool RayHull(const ShapeGeometry& g, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& t,
             glm::vec3& normal) {
  const std::size_t faces = g.worldNormals.size();
  if (faces == 0) return false;
  float tnear = -std::numeric_limits<float>::infinity();
  // Starting at maxDistance makes a later entry fail the tnear > tfar test, so no range check is
  // needed at the end.
  float tfar = maxDistance;
  std::size_t face = faces;
  for (std::size_t i = 0; i < faces; ++i) {
    const glm::vec3& n = g.worldNormals[i];
    float dist = glm::dot(n, o) - g.worldOffsets[i];
    float denom = glm::dot(n, d);
    if (std::fabs(denom) < kParallel) {
      if (dist > 0.0f) return false;
      continue;
    }
    // A negative denom means the ray crosses this face's plane inward, a positive one outward. The
    // hit is the last inward crossing, provided it comes no later than the first outward one.
    float ti = -dist / denom;
    if (denom < 0.0f) {
      if (ti > tnear) {
        tnear = ti;
        face = i;
      }
    } else {
      tfar = std::min(tfar, ti);
    }
    if (tnear > tfar) return false;
  }
  if (face == faces || tnear < 0.0f) return false;  // tnear < 0: the origin is inside
  t = tnear;
  normal = g.worldNormals[face];
  return true;
}

// Distance from p to a convex polytope; 0 inside.
float HullDistance(const ShapeGeometry& g, const glm::vec3& p) {
  const HullTopology& h = g.hull;
  const std::size_t faces = g.worldNormals.size();
  if (faces == 0) return std::numeric_limits<float>::infinity();
  float best2 = std::numeric_limits<float>::infinity();
  bool outside = false;
  for (std::size_t f = 0; f < faces; ++f) {
    const glm::vec3& n = g.worldNormals[f];
    float dist = glm::dot(n, p) - g.worldOffsets[f];
    if (dist <= 0.0f) continue;
    outside = true;
    // The closest point of a convex polytope to an outside point lies on a face that faces it.
    glm::vec3 q = p - n * dist;
    // q is p dropped onto the face's plane. Counter-clockwise edges have the face on their left,
    // so one negative product puts q outside, and the nearest edge point counts instead.
    bool inFace = true;
    float edge2 = std::numeric_limits<float>::infinity();
    const std::size_t begin = h.faceStart[f], end = h.faceStart[f + 1];
    for (std::size_t k = begin; k < end; ++k) {
      const glm::vec3& a = g.worldVertices[h.faceVerts[k]];
      const glm::vec3& b = g.worldVertices[h.faceVerts[k + 1 < end ? k + 1 : begin]];
      if (glm::dot(glm::cross(b - a, q - a), n) < 0.0f) inFace = false;
      glm::vec3 c = ClosestOnSegment(p, a, b);
      edge2 = std::min(edge2, glm::dot(p - c, p - c));
    }
    best2 = std::min(best2, inFace ? dist * dist : edge2);
  }
  return outside ? std::sqrt(best2) : 0.0f;
}

}  // namespace

bool BuildHull(const std::vector<glm::vec3>& points, HullTopology& out) {
  out = HullTopology{};
  if (points.size() < 4) return false;
  btConvexHullComputer hc;
  hc.compute(&points[0].x, static_cast<int>(sizeof(glm::vec3)), static_cast<int>(points.size()), 0.0f, 0.0f);
  // Vertex indices are kept in 16 bits, and a solid needs at least four corners and four faces.
  if (hc.faces.size() < 4 || hc.vertices.size() < 4 || hc.vertices.size() > 65535) return false;
  for (int i = 0; i < hc.vertices.size(); ++i)
    out.vertices.emplace_back(hc.vertices[i].x(), hc.vertices[i].y(), hc.vertices[i].z());
  glm::vec3 centroid(0.0f);
  for (const auto& v : out.vertices) centroid += v;
  centroid /= static_cast<float>(out.vertices.size());

  std::vector<std::uint16_t> loop;
  for (int f = 0; f < hc.faces.size(); ++f) {
    loop.clear();
    const btConvexHullComputer::Edge* start = &hc.edges[hc.faces[f]];
    const btConvexHullComputer::Edge* e = start;
    do {
      loop.push_back(static_cast<std::uint16_t>(e->getTargetVertex()));
      e = e->getNextEdgeOfFace();
    } while (e != start && loop.size() <= out.vertices.size());
    if (loop.size() < 3) continue;
    // Newell's normal follows the loop's winding; turn both outward if needed.
    glm::vec3 n(0.0f);
    for (std::size_t k = 0; k < loop.size(); ++k) {
      const glm::vec3& a = out.vertices[loop[k]];
      const glm::vec3& b = out.vertices[loop[(k + 1) % loop.size()]];
      n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    float len = glm::length(n);
    if (!(len > 0.0f)) continue;
    n /= len;
    // The mean of the corners lies inside a convex solid, so an outward normal points away from
    // it. The loop is reversed with the normal because HullDistance relies on their agreement.
    if (glm::dot(n, out.vertices[loop[0]] - centroid) < 0.0f) {
      n = -n;
      std::reverse(loop.begin(), loop.end());
    }
    out.faceStart.push_back(static_cast<std::uint16_t>(out.faceVerts.size()));
    out.faceVerts.insert(out.faceVerts.end(), loop.begin(), loop.end());
    out.normals.push_back(n);
    out.offsets.push_back(glm::dot(n, out.vertices[loop[0]]));
  }
  out.faceStart.push_back(static_cast<std::uint16_t>(out.faceVerts.size()));
  if (out.normals.size() < 4) {
    out = HullTopology{};
    return false;
  }
  return true;
}

void PoseGeometry(ShapeGeometry& g, const glm::vec3& position, const glm::quat& rotation) {
  // The quaternion must have unit length: the box tests use the transpose of axes as its inverse.
  g.axes = glm::mat3_cast(rotation);
  switch (g.kind) {
    case ShapeKind::Box:
    case ShapeKind::Sphere:
      g.center = position + g.axes * g.localCenter;
      break;
    case ShapeKind::Capsule: {
      g.center = position + g.axes * g.localCenter;
      glm::vec3 half = g.axes[g.axis] * g.halfSegment;
      g.p0 = g.center - half;
      g.p1 = g.center + half;
      break;
    }
    case ShapeKind::ConvexHull: {
      g.center = position;
      const HullTopology& h = g.hull;
      g.worldVertices.resize(h.vertices.size());
      g.worldNormals.resize(h.normals.size());
      g.worldOffsets.resize(h.offsets.size());
      for (std::size_t i = 0; i < h.vertices.size(); ++i) g.worldVertices[i] = position + g.axes * h.vertices[i];
      for (std::size_t f = 0; f < h.normals.size(); ++f) {
        g.worldNormals[f] = g.axes * h.normals[f];
        // Moving a plane by position adds position's component along the normal: offset 0.5 facing
        // +x becomes 10.5 at x = 10.
        g.worldOffsets[f] = h.offsets[f] + glm::dot(g.worldNormals[f], position);
      }
      break;
    }
  }
}

bool RaycastGeometry(const ShapeGeometry& g, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& t,
                     glm::vec3& normal) {
  switch (g.kind) {
    case ShapeKind::Box:
      return RayBox(g, o, d, maxDistance, t, normal);
    case ShapeKind::Sphere: {
      // RaySphere knows no range, so t can be written here even though the hit is then refused as
      // too far.
      if (!RaySphere(g.center, g.radius, o, d, t) || t > maxDistance) return false;
      glm::vec3 n = o + d * t - g.center;
      float len = glm::length(n);
      normal = len > 0.0f ? n / len : -d;
      return true;
    }
    case ShapeKind::Capsule:
      return RayCapsule(g, o, d, maxDistance, t, normal);
    case ShapeKind::ConvexHull:
      return RayHull(g, o, d, maxDistance, t, normal);
  }
  return false;
}

float DistanceToGeometry(const ShapeGeometry& g, const glm::vec3& p) {
  switch (g.kind) {
    case ShapeKind::Box: {
      // Per axis, how far p lies beyond the face, negative when within. With half extents 0.5 and
      // p at (2, 0, 0) in box axes, q is (1.5, -0.5, -0.5); clamping the negatives leaves 1.5.
      glm::vec3 q = glm::abs(glm::transpose(g.axes) * (p - g.center)) - g.halfExtents;
      return glm::length(glm::max(q, glm::vec3(0.0f)));
    }
    case ShapeKind::Sphere:
      return std::max(0.0f, glm::length(p - g.center) - g.radius);
    case ShapeKind::Capsule:
      return std::max(0.0f, glm::length(p - ClosestOnSegment(p, g.p0, g.p1)) - g.radius);
    case ShapeKind::ConvexHull:
      return HullDistance(g, p);
  }
  return std::numeric_limits<float>::infinity();
}

}  // namespace vh::detail
