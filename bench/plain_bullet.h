#pragma once
// A plain Bullet btCollisionWorld, the baseline the physics benchmarks compare our queries with:
// the same shapes added by hand, queried with Bullet's own rayTest and closest-hit callback (group
// and mask filtering instead of layers; triggers left in).
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include "platform/core/math.h"

namespace vh::bench {

class PlainBulletWorld {
 public:
  PlainBulletWorld() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {}
  ~PlainBulletWorld() {
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }
  PlainBulletWorld(const PlainBulletWorld&) = delete;
  PlainBulletWorld& operator=(const PlainBulletWorld&) = delete;

  // size: the box's edges (m); yaw in degrees; layer becomes the group bit layer % 15.
  void AddBox(const glm::vec3& position, float yaw, const glm::vec3& size, int layer) {
    Add(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f), position, yaw, layer);
  }
  void AddSphere(const glm::vec3& position, float radius, int layer) {
    Add(std::make_unique<btSphereShape>(radius), position, 0.0f, layer);
  }
  // height: end to end, as CapsuleCollider has it.
  void AddCapsule(const glm::vec3& position, float radius, float height, int layer) {
    Add(std::make_unique<btCapsuleShape>(radius, height - 2 * radius), position, 0.0f, layer);
  }
  // Once every shape is in.
  void Ready() { world_.updateAabbs(); }

  // The group mask of these layers.
  static int Mask(std::initializer_list<int> layers) {
    int m = 0;
    for (int l : layers) m |= 1 << (l % 15);
    return m;
  }
  bool Ray(const glm::vec3& origin, const glm::vec3& end, int mask) {
    const btVector3 from(origin.x, origin.y, origin.z), to(end.x, end.y, end.z);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_collisionFilterMask = mask;
    world_.rayTest(from, to, cb);
    return cb.hasHit();
  }
  [[nodiscard]] std::size_t size() const { return objects_.size(); }

 private:
  void Add(std::unique_ptr<btCollisionShape> shape, const glm::vec3& position, float yaw, int layer) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    const glm::quat q = math::Euler({0, yaw, 0});
    o->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(position.x, position.y, position.z)));
    world_.addCollisionObject(o.get(), 1 << (layer % 15), -1);
    shapes_.push_back(std::move(shape));
    objects_.push_back(std::move(o));
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

}  // namespace vh::bench
