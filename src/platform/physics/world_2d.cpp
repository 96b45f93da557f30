/*
 * Mirrors 2D colliders and bodies into a Box2D world, steps it, and answers ray and circle queries
 * on it. Each component gets an entry holding its Box2D objects and the values last passed to
 * them; Sync and SyncBody compare those with the component and its transform and pass on only
 * differences. A step syncs, simulates, writes poses back, syncs again, and then compares the
 * overlapping trigger pairs with the previous ones to produce events. Queries also sync first, so
 * they see transforms moved since the last step.
 */
#include "platform/physics/world_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/slots.h"

namespace vh::detail {
namespace {

constexpr float kFriction2D = 0.4f;   // the engine's default 2D material
constexpr float kMinHalf = 0.005f;  // Box2D's linear slop: thinner boxes are not valid polygons
constexpr float kPi = 3.14159265358979f;

b2Vec2 ToB2(const glm::vec2& v) { return b2Vec2(v.x, v.y); }
glm::vec2 FromB2(const b2Vec2& v) { return glm::vec2(v.x, v.y); }
bool Same(const b2Vec2& a, const b2Vec2& b) { return a.x == b.x && a.y == b.y; }

float ZRadians(const glm::quat& q) {
  return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

// The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
// count, is undefined. With mask 0b101, layer 2 is in and layer 1 is not.
bool LayerIn(std::uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  // A value outside the enum, cast from an integer, also ends up dynamic.
  return b2_dynamicBody;
}

}  // namespace

// A built entry hangs its fixture either on the shared body of a Rigidbody2D or on ownBody, not on
// both. The fixture's user data holds the entry's address, so entries are allocated one by one and
// stay put when the slot list grows.
struct World2D::ColliderEntry {
  Collider2D* collider = nullptr;
  std::uint32_t serial = 0;
  bool trigger = false;
  Collider2D::Shape built{};
  glm::vec2 builtScale{1.0f};
  BodyEntry* body = nullptr;  // the Rigidbody2D on the same object
  b2Body* ownBody = nullptr;  // a static body of its own when there is none
  b2Fixture* fixture = nullptr;
  b2Vec2 ownPosition{0.0f, 0.0f};  // the own body's pose as last synced
  float ownAngle = 0.0f;
};

// The type, gravityScale and velocity here are the values last exchanged with Box2D; a component
// field that differs from its copy was assigned by code and is passed on in SyncBody.
struct World2D::BodyEntry {
  Rigidbody2D* rb = nullptr;
  b2Body* body = nullptr;
  RigidbodyType2D type = RigidbodyType2D::Dynamic;
  float gravityScale = 1.0f;
  glm::vec2 velocity{0.0f};
  bool restoreVelocity = false;  // a kinematic MovePosition borrowed the velocity for one step
  // The transform as last synced or written, to tell a move by code from our own write-back.
  const Transform* parent = nullptr;
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Box2D's pose as last set by a sync or read after a step. WriteBack compares against it to see
  // whether physics moved the body.
  b2Vec2 position{0.0f, 0.0f};
  float angle = 0.0f;
};

class World2D::Candidates final : public b2QueryCallback {
 public:
  explicit Candidates(std::vector<b2Fixture*>& out) : out_(out) {}
  bool ReportFixture(b2Fixture* f) override {
    out_.push_back(f);
    // Returning true lets the query go on to the next fixture; only the fixtures' bounds were
    // tested, so callers still run an exact overlap test.
    return true;
  }

 private:
  std::vector<b2Fixture*>& out_;
};

class World2D::RayCallback final : public b2RayCastCallback {
 public:
  std::uint32_t mask = 0;
  bool triggers = true;
  const ColliderEntry* hit = nullptr;
  b2Vec2 point{0.0f, 0.0f};
  b2Vec2 normal{0.0f, 0.0f};
  float fraction = 1.0f;

  // Box2D reports fixtures in no useful order, and the returned value steers the rest of the cast:
  // -1 ignores this fixture, while a fraction shortens the ray to that point. So a hit at 0.6
  // followed by one at 0.3 leaves 0.3 as the result.
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
    auto* e = reinterpret_cast<const ColliderEntry*>(f->GetUserData().pointer);
    if ((e->trigger && !triggers) || !LayerIn(mask, e->collider->gameObject().layer)) return -1.0f;  // pass through
    // At equal fractions the collider with the lower creation order wins, so the answer does not
    // depend on the order of Box2D's tree.
    if (hit && (fr > fraction || (fr == fraction && OrderOf(*e->collider) > OrderOf(*hit->collider)))) return fraction;
    hit = e;
    point = p;
    normal = n;
    fraction = fr;
    return fr;
  }
};

World2D::World2D() : world_(b2Vec2(0.0f, -9.81f)) {}

World2D::~World2D() {
  // b2World frees its bodies itself; the components only need to know they are out.
  for (auto& e : colliders_)
    if (e) {
      e->collider->serial_ = 0;
      e->collider->slot_ = 0;
    }
  // With its slot cleared, a Rigidbody2D disabled after this point does not call Remove.
  for (auto& b : bodies_)
    if (b) b->rb->slot_ = 0;
}

std::uint64_t World2D::OrderOf(const Collider2D& c) { return c.creationOrder_; }

// ---- colliders --------------------------------------------------------------------------------------

void World2D::Add(Collider2D& c) {
  // A nonzero serial means the collider is already in, so a second Add changes nothing.
  if (c.serial_ != 0) return;
  std::uint32_t index = TakeSlot(colliders_, freeColliders_);
  colliders_[index] = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *colliders_[index];
  e.collider = &c;
  // Serial 0 means "not in the world", so the counter skips it when it wraps. A collider that
  // leaves and returns gets a new serial, which tells its old events from its new ones.
  if (++serials_ == 0) ++serials_;
  e.serial = serials_;
  c.serial_ = e.serial;
  // Stored as index + 1, so that 0 can mean no slot; index 0 becomes slot 1.
  c.slot_ = index + 1;
  ++colliderCount_;
  // Null if the object's body has not been added yet; Add(Rigidbody2D&) moves the collider over
  // when it comes.
  e.body = FindBody(c.gameObject());
  Build(e);
}

void World2D::Remove(Collider2D& c) {
  if (c.serial_ == 0) return;
  std::uint32_t index = c.slot_ - 1;
  ColliderEntry& e = *colliders_[index];
  // Pairs are dropped by serial while the entry still has it, so leaving the world produces no
  // exit event.
  ForgetPairs(pairs_, e.serial);
  Unbuild(e);
  c.serial_ = 0;
  c.slot_ = 0;
  colliders_[index].reset();
  freeColliders_.push_back(index);
  --colliderCount_;
}

// Records the shape, trigger flag and scale it builds from, which SameShape later compares. The
// entry must have no fixture at this point: a rebuild calls Unbuild first.
void World2D::Build(ColliderEntry& e) {
  Collider2D& c = *e.collider;
  const Transform& t = c.transform();
  const glm::vec3 s3 = t.lossyScale();
  const glm::vec2 scale(s3.x, s3.y);
  e.built = c.shape();
  e.trigger = c.isTrigger;
  e.builtScale = scale;

  b2Body* body = nullptr;
  if (e.body) {
    body = e.body->body;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    const glm::vec3 p = t.position();
    def.position = b2Vec2(p.x, p.y);
    def.angle = ZRadians(t.rotation());
    e.ownBody = world_.CreateBody(&def);
    e.ownPosition = def.position;
    e.ownAngle = def.angle;
    body = e.ownBody;
  }

  b2FixtureDef fd;
  fd.isSensor = e.trigger;
  fd.friction = kFriction2D;
  fd.density = 1.0f;
  // The callbacks and overlap loops get from a fixture back to its collider through this pointer.
  fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&e);
  // The offset keeps the scale's sign, so a mirrored object mirrors it, while sizes use absolute
  // values. With size (2, 1), offset (1, 0) and scale (-3, 2), the half extents are (3, 1) and the
  // offset is (-3, 0).
  const glm::vec2 offset = e.built.offset * scale;
  if (e.built.kind == Collider2D::Kind::Box) {
    const glm::vec2 half = glm::max(glm::abs(e.built.size * scale) * 0.5f, glm::vec2(kMinHalf));
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y, ToB2(offset), 0.0f);
    fd.shape = &box;
    // CreateFixture copies the shape, so the local box may go out of scope afterwards.
    e.fixture = body->CreateFixture(&fd);
  } else {
    b2CircleShape circle;
    circle.m_p = ToB2(offset);
    // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 with scale
    // (2, -3) gives 1.5.
    circle.m_radius = std::fabs(e.built.radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    fd.shape = &circle;
    e.fixture = body->CreateFixture(&fd);
  }
}

void World2D::Unbuild(ColliderEntry& e) {
  if (e.ownBody) {
    world_.DestroyBody(e.ownBody);  // and its fixture
  } else if (e.fixture) {
    // The body belongs to the Rigidbody2D and may carry other colliders, so only this fixture
    // goes.
    e.fixture->GetBody()->DestroyFixture(e.fixture);
  }
  e.ownBody = nullptr;
  e.fixture = nullptr;
}

// Exact comparison is enough, because the stored values are plain copies of what Build read; an
// unchanged collider compares equal and is not rebuilt.
bool World2D::SameShape(const ColliderEntry& e) const {
  const Collider2D::Shape s = e.collider->shape();
  const glm::vec3 s3 = e.collider->transform().lossyScale();
  return e.collider->isTrigger == e.trigger && s.kind == e.built.kind && s.offset == e.built.offset &&
         s.size == e.built.size && s.radius == e.built.radius && glm::vec2(s3.x, s3.y) == e.builtScale;
}

// ---- bodies -----------------------------------------------------------------------------------------

World2D::BodyEntry* World2D::FindBody(const GameObject& go) const {
  // A body counts only once it has a slot, so a disabled Rigidbody2D is passed over and its
  // colliders keep static bodies of their own.
  for (const auto& comp : go.components())
    if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->slot_ != 0) return bodies_[rb->slot_ - 1].get();
  return nullptr;
}

void World2D::RememberTransform(BodyEntry& b) {
  const Transform& t = b.rb->transform();
  b.parent = t.parent();
  b.localPosition = t.localPosition();
  b.localRotation = t.localRotation();
}

void World2D::Add(Rigidbody2D& rb) {
  // One body per object: a second Rigidbody2D stays out, with slot_ at 0, while another is in the
  // world.
  if (rb.slot_ != 0 || FindBody(rb.gameObject())) return;
  std::uint32_t index = TakeSlot(bodies_, freeBodies_);
  bodies_[index] = std::make_unique<BodyEntry>();
  BodyEntry& b = *bodies_[index];
  b.rb = &rb;
  rb.slot_ = index + 1;
  ++bodyCount_;

  const Transform& t = rb.transform();
  const glm::vec3 p = t.position();
  b2BodyDef def;
  def.type = ToB2(rb.bodyType);
  def.position = b2Vec2(p.x, p.y);
  def.angle = ZRadians(t.rotation());
  def.gravityScale = rb.gravityScale;
  def.linearVelocity = ToB2(rb.velocity);
  b.body = world_.CreateBody(&def);
  b.type = rb.bodyType;
  b.gravityScale = rb.gravityScale;
  b.velocity = rb.velocity;
  b.position = def.position;
  b.angle = def.angle;
  RememberTransform(b);

  // The object's colliders move from their own static bodies onto this one.
  for (const auto& comp : rb.gameObject().components()) {
    auto* c = dynamic_cast<Collider2D*>(comp.get());
    if (!c || c->serial_ == 0) continue;
    ColliderEntry& e = *colliders_[c->slot_ - 1];
    Unbuild(e);
    e.body = &b;
    Build(e);
  }
}

// The colliders go back to static bodies of their own before the Box2D body is destroyed. In the
// other order DestroyBody would free their fixtures first, and Unbuild would then use dangling
// pointers.
void World2D::Remove(Rigidbody2D& rb) {
  if (rb.slot_ == 0) return;
  std::uint32_t index = rb.slot_ - 1;
  BodyEntry& b = *bodies_[index];
  for (const auto& comp : rb.gameObject().components()) {
    auto* c = dynamic_cast<Collider2D*>(comp.get());
    if (!c || c->serial_ == 0) continue;
    ColliderEntry& e = *colliders_[c->slot_ - 1];
    if (e.body != &b) continue;
    Unbuild(e);
    // Must be null before Build, which otherwise would attach the fixture to the body being
    // removed.
    e.body = nullptr;
    Build(e);
  }
  world_.DestroyBody(b.body);
  rb.slot_ = 0;
  rb.movePosition_.reset();
  rb.moveRotation_.reset();
  bodies_[index].reset();
  freeBodies_.push_back(index);
  --bodyCount_;
}

// ---- syncing and stepping ---------------------------------------------------------------------------

void World2D::Sync() {
  for (auto& e : colliders_) {
    if (!e) continue;
    if (!SameShape(*e)) {
      // The entry and its serial survive a rebuild, so pairs already overlapping are not forgotten
      // and do not enter again.
      Unbuild(*e);
      Build(*e);
      continue;
    }
    // Colliders on a Rigidbody2D get their pose from that body, handled in the second loop.
    if (!e->ownBody) continue;
    const Transform& t = e->collider->transform();
    const glm::vec3 p = t.position();
    const b2Vec2 pos(p.x, p.y);
    const float angle = ZRadians(t.rotation());
    if (!Same(pos, e->ownPosition) || angle != e->ownAngle) {
      e->ownBody->SetTransform(pos, angle);
      e->ownPosition = pos;
      e->ownAngle = angle;
    }
  }
  for (auto& b : bodies_) {
    if (!b) continue;
    const Transform& t = b->rb->transform();
    // The parent and local pose are compared, not the world pose, so the movement of a parent
    // alone does not count as a move of the body by code.
    if (t.parent() == b->parent && t.localPosition() == b->localPosition && t.localRotation() == b->localRotation) continue;
    // Moved by code: the body is placed there.
    const glm::vec3 p = t.position();
    b->position = b2Vec2(p.x, p.y);
    b->angle = ZRadians(t.rotation());
    b->body->SetTransform(b->position, b->angle);
    // SetTransform does not wake a sleeping body, and the solver would skip it.
    b->body->SetAwake(true);
    RememberTransform(*b);
  }
}

// Applies fields changed since the last exchange, then any pending move. The move comes last
// because a kinematic sweep has to override the velocity just set.
void World2D::SyncBody(BodyEntry& b, float dt) {
  Rigidbody2D& rb = *b.rb;
  if (rb.bodyType != b.type) {
    b.type = rb.bodyType;
    b.body->SetType(ToB2(b.type));
  }
  if (rb.gravityScale != b.gravityScale) {
    b.gravityScale = rb.gravityScale;
    b.body->SetGravityScale(b.gravityScale);
  }
  if (b.type != RigidbodyType2D::Static && rb.velocity != b.velocity) {
    b.velocity = rb.velocity;
    b.body->SetLinearVelocity(ToB2(b.velocity));
  }
  if (rb.movePosition_ || rb.moveRotation_) {
    const b2Vec2 from = b.body->GetPosition();
    const float fromAngle = b.body->GetAngle();
    const b2Vec2 to = rb.movePosition_ ? ToB2(*rb.movePosition_) : from;
    const float toAngle = rb.moveRotation_ ? *rb.moveRotation_ * (kPi / 180.0f) : fromAngle;
    if (b.type == RigidbodyType2D::Kinematic) {
      // Sweep there in this step, so that it pushes what is in the way.
      float turn = std::remainder(toAngle - fromAngle, 2.0f * kPi);
      // The speed that covers the distance in exactly one step: from x = 1 to x = 1.5 in 0.02 s is
      // 25 units/s. WriteBack puts the component's velocity back afterwards.
      b.body->SetLinearVelocity(b2Vec2((to.x - from.x) / dt, (to.y - from.y) / dt));
      b.body->SetAngularVelocity(turn / dt);
      b.restoreVelocity = true;
    } else {
      b.body->SetTransform(to, toAngle);
    }
    b.body->SetAwake(true);
  }
}

// Copies the simulated pose and velocity to the component and refreshes the remembered values, so
// the next Sync does not mistake this write for a move by code.
void World2D::WriteBack(BodyEntry& b) {
  Rigidbody2D& rb = *b.rb;
  const b2Vec2 p = b.body->GetPosition();
  const float angle = b.body->GetAngle();
  // Only what physics changed is written, so a body at rest leaves its transform alone.
  Transform& t = rb.transform();
  if (!Same(p, b.position)) t.SetPosition(glm::vec3(p.x, p.y, t.position().z));
  // The rotation written is purely about z, so any tilt about x or y is replaced once the angle
  // changes.
  if (angle != b.angle) t.SetRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
  b.position = p;
  b.angle = angle;
  RememberTransform(b);
  if (b.restoreVelocity) {
    b.body->SetLinearVelocity(ToB2(rb.velocity));
    b.body->SetAngularVelocity(0.0f);
    b.velocity = rb.velocity;
    b.restoreVelocity = false;
  } else if (b.type == RigidbodyType2D::Dynamic) {
    // Both copies are set together, so next step only a velocity assigned by code in between
    // differs and is passed to Box2D.
    rb.velocity = b.velocity = FromB2(b.body->GetLinearVelocity());
  }
  // A requested move lasts one step; from here on position() and rotation() read the transform
  // again.
  rb.movePosition_.reset();
  rb.moveRotation_.reset();
}

void World2D::Step(float dt) {
  if (colliderCount_ == 0 && bodyCount_ == 0) return;  // leaving the world forgot every pair
  Sync();
  for (auto& b : bodies_)
    if (b) SyncBody(*b, dt);
  // 8 velocity and 3 position iterations of Box2D's solver.
  world_.Step(dt, 8, 3);
  for (auto& b : bodies_)
    if (b) WriteBack(*b);
  Sync();  // colliders of other objects below a moved body
  CollectTriggerPairs();
  DiffPairs(pairs_, currentPairs_, ContactKind::TriggerEnter, nullptr, ContactKind::TriggerExit, events_);
}

// Tests overlaps directly instead of reading Box2D's contacts, which need at least one dynamic
// body; this way a trigger also finds colliders when both sides are static or kinematic.
void World2D::CollectTriggerPairs() {
  currentPairs_.clear();
  Candidates query(candidates_);
  for (auto& e : colliders_) {
    if (!e || !e->trigger || !e->fixture) continue;
    candidates_.clear();
    world_.QueryAABB(&query, e->fixture->GetAABB(0));
    const b2Transform& xf = e->fixture->GetBody()->GetTransform();
    for (b2Fixture* f : candidates_) {
      auto* o = reinterpret_cast<ColliderEntry*>(f->GetUserData().pointer);
      // Colliders of the same object do not trigger each other.
      if (o == e.get() || &o->collider->gameObject() == &e->collider->gameObject()) continue;
      if (b2TestOverlap(e->fixture->GetShape(), 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()))
        currentPairs_.push_back(MakePair(e->collider, e->serial, o->collider, o->serial));
    }
  }
}

// ---- queries ----------------------------------------------------------------------------------------

bool World2D::Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance, std::uint32_t mask,
                      bool hitTriggers, RaycastHit2D& hit) {
  hit = RaycastHit2D{};
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is rejected along with zero and negative values.
  if (!(len > 0.0f) || !std::isfinite(len) || !(distance > 0.0f)) return false;
  Sync();
  const glm::vec2 d = direction / len;
  const float length = std::min(distance, Physics2D::kMaxRayLength);
  RayCallback cb;
  cb.mask = mask;
  cb.triggers = hitTriggers;
  world_.RayCast(&cb, ToB2(origin), ToB2(origin + d * length));
  if (!cb.hit) return false;
  hit.collider = cb.hit->collider;
  hit.point = FromB2(cb.point);
  hit.normal = FromB2(cb.normal);
  hit.distance = cb.fraction * length;
  // The fraction refers to the length asked for, not the capped one. With distance 200000 the cast
  // covers 100000, so a hit halfway is at 50000 and has fraction 0.25; an infinite distance uses
  // the fraction of the cast itself.
  hit.fraction = std::isfinite(distance) ? hit.distance / distance : cb.fraction;
  return true;
}

// Returns the world's own list, which the next call clears and refills, so callers copy what they
// want to keep.
const std::vector<Collider2D*>& World2D::OverlapCircle(const glm::vec2& point, float radius, std::uint32_t mask,
                                                       bool hitTriggers) {
  overlap_.clear();
  // Rejects negative and NaN radii; 0 is allowed and tests a single point.
  if (!(radius >= 0.0f)) return overlap_;
  Sync();
  b2CircleShape circle;
  circle.m_p = ToB2(point);
  circle.m_radius = radius;
  b2AABB box;
  box.lowerBound = b2Vec2(point.x - radius, point.y - radius);
  box.upperBound = b2Vec2(point.x + radius, point.y + radius);
  candidates_.clear();
  Candidates query(candidates_);
  world_.QueryAABB(&query, box);
  b2Transform identity;
  // The circle's centre is already in world coordinates, so its own transform adds nothing.
  identity.SetIdentity();
  for (b2Fixture* f : candidates_) {
    auto* e = reinterpret_cast<const ColliderEntry*>(f->GetUserData().pointer);
    if ((e->trigger && !hitTriggers) || !LayerIn(mask, e->collider->gameObject().layer)) continue;
    if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
      overlap_.push_back(e->collider);
  }
  // Candidates come in tree order; sorting by creation order puts the oldest collider first. Each
  // collider has one fixture, so none is listed twice.
  std::sort(overlap_.begin(), overlap_.end(),
            [](const Collider2D* a, const Collider2D* b) { return OrderOf(*a) < OrderOf(*b); });
  return overlap_;
}

}  // namespace vh::detail
