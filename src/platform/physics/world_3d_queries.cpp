// World3D: raycasts and sphere overlaps over the query world's broadphase.
#include "platform/physics/world_3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/slots.h"
#include "platform/physics/bullet_pool.h"
#include "platform/physics/world_3d_entries.h"

namespace vh::detail {

// Carries the nearest hit through the tree walk, which hands leaves to Process in no order of
// distance. best is both the reach still open and the distance of the current hit, so it must
// start at the query's maxDistance.
struct World3D::RayPolicy final : btDbvt::ICollide {
  using btDbvt::ICollide::Process;
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f};
  float best = 0.0f;
  std::uint32_t mask = 0;
  bool triggers = true;
  const ColliderEntry* hit = nullptr;
  glm::vec3 normal{0.0f};

  void Process(const btDbvtNode* leaf) override {
    auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    auto* e = static_cast<const ColliderEntry*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    // Trigger flag and layer are read at query time. LayerIn turns away layers outside 0..31; with
    // mask 5 (bits 0 and 2), layer 2 passes and layer 1 does not.
    if ((e->trigger && !triggers) || !LayerIn(mask, e->collider->gameObject().layer)) return;
    float t = 0.0f;
    glm::vec3 n(0.0f);
    // The leaf's bounds were only a coarse match; this exact test decides. After a hit at 4 under
    // a reach of 10, later leaves are tested with a reach of 4.
    if (!RaycastGeometry(e->geom, origin, direction, best, t, n)) return;
    // Equal distances go to the older collider, so that results do not depend on the tree's shape.
    if (hit && t == best && OrderOf(*e->collider) > OrderOf(*hit->collider)) return;
    best = t;
    hit = e;
    normal = n;
  }
};

struct World3D::SpherePolicy final : btDbvt::ICollide {
  using btDbvt::ICollide::Process;
  World3D* world = nullptr;
  glm::vec3 center{0.0f};
  float radius = 0.0f;
  std::uint32_t mask = 0;
  bool triggers = true;

  void Process(const btDbvtNode* leaf) override {
    auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    auto* e = static_cast<const ColliderEntry*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    if ((e->trigger && !triggers) || !LayerIn(mask, e->collider->gameObject().layer)) return;
    // A collider exactly radius away counts as overlapping. The padded bounds of the walk can
    // bring in slightly farther ones, and this comparison drops them.
    if (DistanceToGeometry(e->geom, center) <= radius) world->overlap_.push_back(e->collider);
  }
};

// ---- queries ----------------------------------------------------------------------------------------

std::uint64_t World3D::OrderOf(const Collider& c) { return c.creationOrder_; }

bool World3D::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t mask,
                      bool hitTriggers, RaycastHit& hit) {
  // Reset before the early returns, so a miss or a bad argument leaves no earlier hit in the
  // caller's struct.
  hit = RaycastHit{};
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN fails too. A zero-length direction would divide by
  // zero below; a maxDistance of 0 is accepted.
  if (!(maxDistance >= 0.0f) || !(len > 0.0f) || !std::isfinite(len)) return false;
  SyncUnlessDeferred();
  RayPolicy policy;
  policy.origin = origin;
  // Unit length makes t a distance in world units: direction (0, 0, 2) with maxDistance 5 reaches
  // 5 units, not 10.
  policy.direction = direction / len;
  policy.best = maxDistance;
  policy.mask = mask;
  policy.triggers = hitTriggers;
  const btVector3 from = ToBt(origin);
  // The box test multiplies by these reciprocals. An axis the ray does not move along gets a huge
  // finite value, since an infinity times zero would be NaN.
  btVector3 inverse;
  for (int i = 0; i < 3; ++i)
    inverse[i] = policy.direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / policy.direction[i];
  unsigned int signs[3] = {inverse[0] < 0.0f, inverse[1] < 0.0f, inverse[2] < 0.0f};
  const btVector3 zero(0, 0, 0);
  // Bullet's broadphase keeps two trees, for moving and for settled objects. One policy visits
  // both, so a hit in the first limits the second. Only the culling reach is padded: Slack(10) is
  // about 10.0002, while policy.best stays 10.
  for (btDbvt& set : queryBroadphase_->m_sets)
    if (set.m_root)
      set.rayTestInternal(set.m_root, from, from, inverse, signs, Slack(maxDistance), zero, zero, nodeStack_, policy);
  if (!policy.hit) return false;
  hit.collider = policy.hit->collider;
  hit.distance = policy.best;
  hit.point = origin + policy.direction * policy.best;
  hit.normal = policy.normal;
  return true;
}

// Returns the world's own buffer: the next call clears it, so a caller that keeps the result
// longer has to copy it.
const std::vector<Collider*>& World3D::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t mask,
                                                     bool hitTriggers) {
  overlap_.clear();
  if (!(radius >= 0.0f)) return overlap_;
  SyncUnlessDeferred();
  SpherePolicy policy;
  policy.world = this;
  policy.center = center;
  policy.radius = radius;
  policy.mask = mask;
  policy.triggers = hitTriggers;
  const btDbvtVolume volume = btDbvtVolume::FromCR(ToBt(center), Slack(radius));
  for (btDbvt& set : queryBroadphase_->m_sets)
    if (set.m_root) set.collideTVNoStackAlloc(set.m_root, volume, nodeStack_, policy);
  // The trees yield leaves in an order that depends on their layout; sorting by creation order
  // makes the result repeatable.
  std::sort(overlap_.begin(), overlap_.end(),
            [](const Collider* a, const Collider* b) { return OrderOf(*a) < OrderOf(*b); });
  return overlap_;
}

}  // namespace vh::detail
