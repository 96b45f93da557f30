#pragma once
// Engine-style 3D physics queries on the running runtime's world (PhysicsWorld::Current()). Results
// name colliders by checked reference (Ref), as contact events do: one kept past its collider's end
// reads as null instead of dangling.
//
// Every query first brings the world up to date with transforms moved by code since the last one, so
// it sees the scene as it is now. Queries do not allocate: the vector overload of OverlapSphere reuses
// the capacity of the caller's vector.
//
//   RaycastHit hit;
//   if (Physics::Raycast(head.position(), dir, hit, viewRadius, obstacleMask)) ...
//   int n = Physics::OverlapSphere(head.position(), viewRadius, enemyMask, targets);
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/layer_mask.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace vh {

class Collider;
class Transform;
namespace detail {
class World3D;
}

struct RaycastHit {
  Ref<Collider> collider;  // checked: null when nothing was hit, or once the collider is destroyed
  glm::vec3 point{0.0f};   // world
  glm::vec3 normal{0.0f};  // world, unit, on the surface hit
  float distance = 0.0f;   // world units from the ray's origin
  [[nodiscard]] Transform* transform() const;
};

// Whether one query reports trigger colliders; UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class QueryTriggerInteraction : std::uint8_t { UseGlobal, Ignore, Collide };

struct Physics {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  [[nodiscard]] static glm::vec3 gravity();  // m/s², (0, -9.81, 0)

  // The closest collider on the mask within maxDistance along the ray; direction need not be unit
  // length (a zero direction hits nothing). A ray starting inside a collider does not hit it.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, LayerMask layerMask = LayerMask::Everything(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                      LayerMask layerMask = LayerMask::Everything(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask layerMask = LayerMask::Everything(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = kInfinity, LayerMask layerMask = LayerMask::Everything(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Every collider on the mask touching or inside the sphere, in collider creation order. Clears `out`
  // and fills it; returns the count.
  static int OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask, std::vector<Ref<Collider>>& out,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The same into a caller's buffer: the first `capacity` of them in that order; returns how many were
  // written.
  static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, Ref<Collider>* results, int capacity,
                                   LayerMask layerMask = LayerMask::Everything(),
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Convenience that allocates the result.
  [[nodiscard]] static std::vector<Ref<Collider>> OverlapSphere(
      const glm::vec3& center, float radius, LayerMask layerMask = LayerMask::Everything(),
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Brings the world up to date with every transform and collider field now (queries and fixed steps
  // do this by themselves).
  static void SyncTransforms();

  // A run of queries between which the caller moves no transform and changes no collider (a fan of
  // rays): the world is brought up to date once, when the batch opens, instead of before each query.
  //   { Physics::QueryBatch batch; for (...) Physics::Raycast(...); }
  class QueryBatch {
   public:
    QueryBatch();
    ~QueryBatch();
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;

   private:
    detail::World3D& world_;
  };
};

}  // namespace vh
