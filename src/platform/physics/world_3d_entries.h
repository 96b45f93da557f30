#pragma once
// Private to World3D's files (world_3d*.cpp): what a collider, a body and a watched transform are to
// the Bullet side, and the small conversions they share.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/world_3d.h"

namespace vh::detail::world3d {

// What a Bullet object's user index says it is.
inline constexpr int kQueryObject = 1;
inline constexpr int kMirror = 2;
inline constexpr int kBody = 3;

inline constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;

inline constexpr float kFriction = 0.6f;        // the engine's default material
inline constexpr float kAngularDamping = 0.05f;
inline constexpr float kContactOffset = 0.01f;  // m: solid bodies closer than this are in contact
inline constexpr float kMaxBoxMargin = 0.04f;   // Bullet's default; thinner boxes get a thinner one

// The broadphase culls with strict comparisons on float bounds; a little slack keeps a hit exactly
// at the query's reach in, and the exact tests decide.
inline float Slack(float reach) { return reach + 1e-4f + std::fabs(reach) * 1e-5f; }

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 FromBt(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat FromBt(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// Bitwise, so that a NaN written by code does not look like a change on every query.
template <class V>
inline bool SameBits(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}

inline bool LayerIn(std::uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

}  // namespace vh::detail::world3d

namespace vh::detail {

using namespace world3d;  // these files' own vocabulary

// One transform on the path from some collider to its root, with the local values last seen. The
// transform says when it goes (TransformGone), so a live entry's pointer is always safe to read.
struct World3D::Watched {
  const Transform* transform = nullptr;  // null once it went
  const Transform* parent = nullptr;     // as last seen
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::uint32_t refs = 0;               // paths through it; 0: a free slot
  std::uint64_t walkedAt = 0;           // the sync epoch that last walked down from it
  std::vector<ColliderEntry*> owners;   // colliders on this very transform
};

struct World3D::ColliderEntry {
  Collider* collider = nullptr;
  std::uint32_t serial = 0;
  bool trigger = false;
  bool inert = false;  // a hull without volume: registered, but nothing to hit
  Collider::Shape built{};
  std::vector<glm::vec3> builtPoints;
  glm::vec3 builtScale{1.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t movedIn = 0;  // the trigger detection before which it was last placed
  std::uint64_t movedAt = 0;  // the sync epoch that last queued it for a re-pose
  bool reshapeQueued = false;  // waits in reshaped_
  ShapeGeometry geom;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> queryObject;  // in the query world
  std::unique_ptr<btCollisionObject> mirror;       // in the dynamics world: solid, no Rigidbody
  BodyEntry* body = nullptr;                       // the Rigidbody on the same object
  std::vector<std::uint32_t> chain;                // watched transforms, own first
};

struct World3D::BodyEntry {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // for a body without solid colliders; collides with nothing
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderEntry*> children;        // compound child i
  bool inWorld = false;
  // The fields as applied to Bullet.
  bool kinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;
  float mass = 1.0f;
  glm::vec3 velocity{0.0f};
  // The transform as last synced or written, to tell a move by code from our own write-back.
  const Transform* parent = nullptr;
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace vh::detail
