// 3D physics: raycasts (masks, triggers, max distance, rays from inside, every shape), sphere overlap
// membership at the radius and its order, transforms moved by code between queries, trigger
// enter/stay/exit through enabling, disabling, deactivating and destroying, delivery rules, rigid
// bodies under gravity and switching to dynamic, and colliders built from content across scene loads.
#include <stdlib.h>

#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/content.h"
#include "platform/core/core_types.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_3d.h"

#include "../support/log_capture.h"

namespace vh {
namespace {

// Records the physics callbacks its object hears, as "enter Other".
class ContactLog : public Component {
 public:
  std::vector<std::string> lines;
  void OnTriggerEnter(Collider& o) override { lines.push_back("enter " + o.name()); }
  void OnTriggerStay(Collider& o) override { lines.push_back("stay " + o.name()); }
  void OnTriggerExit(Collider& o) override { lines.push_back("exit " + o.name()); }
  void OnCollisionEnter(Collider& o) override { lines.push_back("hit " + o.name()); }
  void OnCollisionExit(Collider& o) override { lines.push_back("unhit " + o.name()); }
  // What was heard since the last call, joined by ", ".
  std::string Take() {
    // The separator goes in only once something is already in the string, so a single event reads
    // "enter Player" with no stray comma, and silence reads as "". Clearing the list means a test
    // that checks after several steps sees what came since its previous check.
    std::string s;
    for (const auto& l : lines) s += (s.empty() ? "" : ", ") + l;
    lines.clear();
    return s;
  }
};

// Physics queries are static calls that name no runtime, and those made in this fixture reach rt.
// A test that builds a local Runtime has its queries answered by that one while it lives, even
// though rt still exists beside it.
class PhysicsTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so rt already exists when the types are
  // registered. GoogleTest builds a new fixture for each test, so registration runs repeatedly in
  // one process and has to tolerate that.
  PhysicsTest() {
    RegisterCoreTypes();
    RegisterPhysicsTypes();
  }

  // Frames of exactly one fixed step each.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.Step(Clock::kFixedStep);
  }

  // The position and layer are set before the component is added, so a collider starts life in its
  // final place. The result is a reference into the new object, usable only until that object is
  // destroyed.
  template <class C>
  C& Make(const std::string& name, const glm::vec3& position, int layer = 0) {
    GameObject& go = rt.CreateObject(name);
    go.transform().SetLocalPosition(position);
    go.layer = layer;
    return *go.AddComponent<C>();
  }
  // Size and trigger flag are applied after the component has been added, so these boxes also pass
  // through the setters. A size of 1 reaches half a unit either side of the position, which is
  // where the .5 in most expected distances comes from.
  BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                   int layer = 0, bool trigger = false) {
    auto& b = Make<BoxCollider>(name, position, layer);
    b.SetSize(size);
    b.SetIsTrigger(trigger);
    return b;
  }
  static ContactLog& Log(Component& c) { return *c.gameObject().AddComponent<ContactLog>(); }
  // A miss maps to "none" so that the tables can compare one string whether or not something was
  // hit. It also keeps a cleared collider reference from being followed.
  static std::string HitName(const RaycastHit& h) { return h.collider ? h.collider->name() : "none"; }

  Runtime rt{RuntimeConfig{}};
};

// ---- raycasts ---------------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastHonoursMaskTriggersAndMaxDistance) {
  // Along +z from the origin: a trigger (layer 1), a solid box (layer 2), a sphere (layer 0).
  Box("Trigger", {0, 0, 3}, glm::vec3(1.0f), 1, true);
  // With unit boxes the near faces lie half a unit before the centres: 2.5 for the trigger and 5.5
  // for this wall. The ball at 10 is met at 9.5.
  Box("Wall", {0, 0, 6}, glm::vec3(1.0f), 2);
  Make<SphereCollider>("Ball", {0, 0, 10});
  const LayerMask all = LayerMask::Everything();
  struct Case {
    const char* what;
    LayerMask mask;
    float maxDistance;
    QueryTriggerInteraction triggers;
    const char* expected;
    // Compared only when the ray hits something, so the 0.0f in the "none" rows is just a filler.
    float distance;
  };
  const Case cases[] = {
      {"triggers are hit by default", all, Physics::kInfinity, QueryTriggerInteraction::UseGlobal, "Trigger", 2.5f},
      {"a query can ignore triggers", all, Physics::kInfinity, QueryTriggerInteraction::Ignore, "Wall", 5.5f},
      {"the mask skips the trigger's layer", LayerMask{1u << 2}, Physics::kInfinity, QueryTriggerInteraction::UseGlobal,
       "Wall", 5.5f},
      {"layer 0 only: the sphere behind both", LayerMask{1u << 0}, Physics::kInfinity,
       QueryTriggerInteraction::UseGlobal, "Ball", 9.5f},
      {"no collider on the mask", LayerMask{1u << 3}, Physics::kInfinity, QueryTriggerInteraction::UseGlobal, "none",
       0.0f},
      {"a hit exactly at max distance counts", all, 5.5f, QueryTriggerInteraction::Ignore, "Wall", 5.5f},
      {"just short of it does not", all, 5.49f, QueryTriggerInteraction::Ignore, "none", 0.0f},
      {"a zero max distance hits nothing", all, 0.0f, QueryTriggerInteraction::UseGlobal, "none", 0.0f},
  };
  for (const Case& c : cases) {
    // A fresh hit for each row, so the "none" rows cannot pick up the collider left by the row
    // before.
    RaycastHit hit;
    bool found = Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit, c.maxDistance, c.mask, c.triggers);
    EXPECT_EQ(HitName(hit), c.expected) << c.what;
    EXPECT_EQ(found, std::string(c.expected) != "none") << c.what;
    if (found) {
      EXPECT_FLOAT_EQ(hit.distance, c.distance) << c.what;
      // The ray starts at the origin with a unit direction along +z, so the z of the point and the
      // distance must be the same number.
      EXPECT_FLOAT_EQ(hit.point.z, c.distance) << c.what;
      EXPECT_EQ(hit.normal, glm::vec3(0, 0, -1)) << c.what;
    }
  }

  // UseGlobal is settled by this flag. The next call leaves the trigger argument to its default,
  // so the ray now passes the trigger at 2.5 and stops at the wall, while an explicit Collide
  // overrides the flag and finds the trigger again.
  PhysicsWorld::Current().queriesHitTriggers = false;
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(Ray{glm::vec3(0.0f), glm::vec3(0, 0, 1)}, hit));
  EXPECT_EQ(HitName(hit), "Wall") << "the world setting turns triggers off for every query";
  EXPECT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit, Physics::kInfinity, all,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(HitName(hit), "Trigger") << "a query can still ask for triggers";
}

TEST_F(PhysicsTest, EveryShapeIsHitFromOutsideAndNeverFromInside) {
  // Each shape sits at the origin with a wall behind it at z = 5; rays go along +z.
  struct Case {
    const char* shape;
    std::function<void(GameObject&)> make;
    float entry;  // where a ray from z = -10 enters the shape
  };
  const Case cases[] = {
      {"box", [](GameObject& go) { go.AddComponent<BoxCollider>()->SetSize(glm::vec3{2, 2, 2}); }, -1.0f},
      {"rotated, scaled box",
       [](GameObject& go) {
         // The scaled box measures 2 by 2 by 3 in its own axes. The quarter turn lays its local x,
         // 2 long, along the ray, so entry is at -1. If the rotation were lost the ray would meet
         // the scaled side at -1.5 instead.
         go.transform().SetLocalRotation(math::Euler({0, 90, 0}));
         go.transform().SetLocalScale({1, 1, 3});  // its z (local) is the world's x after the turn
         go.AddComponent<BoxCollider>()->SetSize(glm::vec3{2, 2, 1});
       },
       -1.0f},
      {"sphere",
       [](GameObject& go) {
         // The centre is raised to y = 0.5, the height of the rays, so the ray runs through the
         // middle: entry is one radius before the origin and the normal points straight back along
         // -z.
         auto* c = go.AddComponent<SphereCollider>();
         c->SetCenter(glm::vec3{0, 0.5f, 0});
         c->SetRadius(1.5f);
       },
       -1.5f},
      {"capsule along z",
       [](GameObject& go) {
         // The height counts the round caps: 3 overall puts the tip at -1.5. Adding the radius on
         // top of it would give -2. Direction 2 selects the z axis.
         auto* c = go.AddComponent<CapsuleCollider>();
         c->SetCenter(glm::vec3{0, 0.5f, 0});
         c->SetRadius(0.5f);
         c->SetHeight(3.0f);
         c->SetDirection(2);
       },
       -1.5f},
      {"capsule across the ray (its side)",
       [](GameObject& go) {
         // Direction 0 lays the capsule along x, so the ray meets the straight side at one radius,
         // -0.5, and the height of 4 plays no part.
         auto* c = go.AddComponent<CapsuleCollider>();
         c->SetCenter(glm::vec3{0, 0.5f, 0});
         c->SetRadius(0.5f);
         c->SetHeight(4.0f);
         c->SetDirection(0);
       },
       -0.5f},
      {"convex hull (triangular prism)",
       [](GameObject& go) {
         // The flat back face stands at z = -2 and spans y from 0 to 1, so a ray at y = 0.5 meets
         // it squarely. The prism narrows to an edge at z = 2, which still leaves z = 0 inside for
         // the second ray.
         go.AddComponent<ConvexHullCollider>()->SetPoints(std::vector<glm::vec3>{{-1, 0, -2}, {1, 0, -2}, {0, 0, 2},
                                                          {-1, 1, -2}, {1, 1, -2}, {0, 1, 2}});
       },
       -2.0f},
  };
  for (const Case& c : cases) {
    // Each case gets its own world, so the shape and wall of one case cannot stand in the way of
    // the next.
    Runtime local{RuntimeConfig{}};
    GameObject& shape = local.CreateObject("Shape");
    c.make(shape);
    GameObject& wall = local.CreateObject("Wall");
    wall.transform().SetLocalPosition({0, 0.5f, 5});
    wall.AddComponent<BoxCollider>()->SetSize(glm::vec3{10, 10, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0.5f, -10), glm::vec3(0, 0, 1), hit)) << c.shape;
    EXPECT_EQ(HitName(hit), "Shape") << c.shape;
    EXPECT_NEAR(hit.point.z, c.entry, 1e-4f) << c.shape;
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f) << c.shape;

    // The point (0, 0.5, 0) lies inside each of the six shapes. The ray must leave the shape
    // unseen and stop at the wall, whose front face is at 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0.5f, 0), glm::vec3(0, 0, 1), hit)) << c.shape;
    EXPECT_EQ(HitName(hit), "Wall") << c.shape << ": a ray starting inside does not hit the shape";
    EXPECT_FLOAT_EQ(hit.distance, 4.5f) << c.shape;
  }
}

TEST_F(PhysicsTest, QueriesSeeTransformsMovedByCodeWithoutAStep) {
  GameObject& room = rt.CreateObject("Room");
  BoxCollider& box = Box("Crate", {0, 0, 5});
  // The room is still at the origin, unturned and unscaled, so the crate's local and world
  // positions agree and it stays at z = 5.
  box.transform().SetParent(&room.transform());
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit));

  box.transform().SetLocalPosition({10, 0, 5});  // the object itself
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit));
  // The parent's offset cancels the crate's own x: (-10, 0, 2) plus (10, 0, 5) is (0, 0, 7), so
  // the near face is at 6.5.
  room.transform().SetLocalPosition({-10, 0, 2});  // its parent
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit));
  EXPECT_FLOAT_EQ(hit.distance, 6.5f);
  room.transform().SetLocalScale({1, 1, 3});  // scale changes the shape, not only its pose
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit));
  // The scale stretches both the local offset, 5 * 3 = 15, and the box's depth, 1 * 3 = 3. The
  // centre is at 17 and the face 1.5 nearer, at 15.5.
  EXPECT_FLOAT_EQ(hit.distance, 2 + 15 - 1.5f);
  // With false the local values are kept, not the world pose: the crate lands at (10, 0, 5) with
  // its unscaled size, and a ray along +x at z = 5 meets it at 9.5.
  box.transform().SetParent(nullptr, false);  // re-parented: the room no longer moves it
  room.transform().SetLocalPosition({50, 0, 0});
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 5), glm::vec3(1, 0, 0), hit));
  EXPECT_FLOAT_EQ(hit.distance, 9.5f);

  // Re-parented and the old parent destroyed before any sync: the world must not read the old
  // parent (AddressSanitizer watches this).
  GameObject& shelf = rt.CreateObject("Shelf");
  shelf.transform().SetLocalPosition({0, 0, 20});
  Box("Book", {0, 0, 0}).transform().SetParent(&shelf.transform(), false);
  GameObject& table = rt.CreateObject("Table");
  // This query makes the world take in the book beneath the shelf, so there is a path through the
  // old parent that could go stale. Starting at z = 15 keeps it clear of everything nearer the
  // origin.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 15), glm::vec3(0, 0, 1), hit));
  EXPECT_EQ(HitName(hit), "Book");
  // The book keeps its local position of zero and the table is at the origin, so the book moves
  // from z = 20 to z = 0. The ray from z = -5 then meets it after 4.5.
  rt.FindByPath("Shelf/Book")->transform().SetParent(&table.transform(), false);
  rt.Destroy(shelf);
  rt.Step(0.0);  // a frame without a fixed step: the shelf is gone
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, -5), glm::vec3(0, 0, 1), hit));
  EXPECT_EQ(HitName(hit), "Book");
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
}

// A sync takes only the transforms written since the last one and walks down from them: a move of a
// far ancestor, a child hung under an object no collider's path held yet, and that object moved in the
// same breath, are all seen by the next ray with no step and no explicit sync.
TEST_F(PhysicsTest, TheNextRaySeesAMovedAncestorAndANewParentWithoutASync) {
  GameObject& street = rt.CreateObject("Street");
  GameObject& house = rt.CreateObject("House", &street.transform());
  BoxCollider& box = Box("Crate", {0, 0, 5});
  box.transform().SetParent(&house.transform(), false);
  Step();
  RaycastHit hit;
  street.transform().SetLocalPosition({0, 0, 2});  // only the grandparent is written
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit));
  EXPECT_FLOAT_EQ(hit.distance, 6.5f);
  // The turn is about the street's own position, z = 2, so the crate 5 ahead of it ends at (5, 0,
  // 2). The ray along z misses it, and one along x from (0, 0, 2) meets its face at 4.5.
  street.transform().SetLocalRotation(math::Euler({0, 90, 0}));  // the crate swings round to +x
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit, 20.0f));
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 2), glm::vec3(1, 0, 0), hit));
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);

  GameObject& cart = rt.CreateObject("Cart");  // on no collider's path yet
  box.transform().SetParent(&cart.transform(), false);
  // The crate's local z of 5 now counts from the cart: -10 + 5 = -5, so a ray along -z meets the
  // face at 4.5. With the cart at -20 the crate is at -15 and the distance 14.5.
  cart.transform().SetLocalPosition({0, 0, -10});  // before any query
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, -1), hit));
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  cart.transform().SetLocalPosition({0, 0, -20});  // and after it
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, -1), hit));
  EXPECT_FLOAT_EQ(hit.distance, 14.5f);
  street.transform().SetLocalPosition({0, 0, 100});  // the old path no longer moves it
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, -1), hit));
  EXPECT_FLOAT_EQ(hit.distance, 14.5f);
}

// Shape fields go through setters (and reflection's accessors) that tell the world, so a shape changed
// between two queries is seen by the second one without a step.
TEST_F(PhysicsTest, AShapeChangedBetweenTwoQueriesIsSeenByTheSecond) {
  BoxCollider& box = Box("Crate", {0, 0, 5});
  SphereCollider& ball = Make<SphereCollider>("Ball", {5, 0, 0});
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit));
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  // A depth of 3 moves the near face from 4.5 to 5 - 1.5 = 3.5. No step runs between the change
  // and the ray, so the new shape must come from the query's own sync.
  box.SetSize({1, 1, 3});
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit));
  EXPECT_FLOAT_EQ(hit.distance, 3.5f);
  box.SetIsTrigger(true);
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit, Physics::kInfinity,
                                LayerMask::Everything(), QueryTriggerInteraction::Ignore));

  const FieldInfo* radius = TypeRegistry::Get().Of<SphereCollider>().FindField("radius");
  ASSERT_NE(radius, nullptr);
  // Writing through reflection has to notify the world just as SetRadius does. With a radius of 2
  // the ball at x = 5 is met at 3; a field written behind the world's back would leave the old,
  // smaller ball.
  radius->parse(ball, "2");  // as a script's set-field writes it
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(1, 0, 0), hit));
  EXPECT_FLOAT_EQ(hit.distance, 3.0f);
  ball.SetRadius(2.0f);  // the same value: nothing to rebuild, still there
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(1, 0, 0), hit));
  EXPECT_FLOAT_EQ(hit.distance, 3.0f);
}

// Query results name colliders by checked reference: kept past the collider's end they read as null
// instead of pointing at freed memory.
TEST_F(PhysicsTest, AQueryResultKeptPastItsColliderReadsAsNull) {
  BoxCollider& box = Box("Crate", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit));
  std::vector<Ref<Collider>> found;
  ASSERT_EQ(Physics::OverlapSphere(glm::vec3(0, 0, 5), 1.0f, LayerMask::Everything(), found), 1);
  rt.Destroy(box.gameObject());
  // Destroy takes effect when the frame ends, so a frame has to run before the references can read
  // as null. A zero-length frame is enough and moves nothing.
  rt.Step(0.0);
  EXPECT_FALSE(hit.collider);
  EXPECT_EQ(hit.transform(), nullptr);
  EXPECT_EQ(found.front().get(), nullptr);
}

// A batch syncs once, when it opens: what moved before it is seen by all its queries; a batch inside
// a batch changes nothing; after it, queries sync again.
TEST_F(PhysicsTest, AQueryBatchSyncsOnceWhenItOpens) {
  BoxCollider& box = Box("Crate", {0, 0, 5});
  Step();
  RaycastHit hit;
  box.transform().SetLocalPosition({0, 0, 8});
  {
    // The batch is bound to this scope: construction does the sync and the closing brace ends it.
    // The crate was moved to z = 8 just before, so the queries inside see its face at 7.5.
    Physics::QueryBatch batch;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit));
    EXPECT_FLOAT_EQ(hit.distance, 7.5f) << "moved before the batch opened";
    {
      Physics::QueryBatch inner;
      ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit));
      EXPECT_FLOAT_EQ(hit.distance, 7.5f);
    }
    // The inner batch has closed but the outer one is still open, and queries must go on working
    // under it. Starting 1 further along z shortens the distance from 7.5 to 6.5.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 1), glm::vec3(0, 0, 1), hit));
    EXPECT_FLOAT_EQ(hit.distance, 6.5f);
  }
  box.transform().SetLocalPosition({0, 0, 3});
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), hit));
  EXPECT_FLOAT_EQ(hit.distance, 2.5f) << "after the batch every query syncs again";
}

// ---- sphere overlap ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, OverlapSphereIncludesWhatTouchesTheRadiusAndNothingBeyond) {
  // The nearest surface of every shape is 2 from the origin.
  Box("Box", {3, 0, 0}, glm::vec3(2.0f));                      // face at x = 2
  Make<SphereCollider>("Sphere", {0, 0, 2.5f}).SetRadius(0.5f);  // surface at z = 2
  auto& capsule = Make<CapsuleCollider>("Capsule", {-3, 0, 0});  // side at x = -2, along y
  capsule.SetRadius(1.0f);
  capsule.SetHeight(4.0f);
  Make<ConvexHullCollider>("Hull", {0, 0, -2}).SetPoints(std::vector<glm::vec3>{{0, 0, 0},   {1, 0, -1}, {-1, 0, -1},
                                                          {0, 1, -1}, {0, -1, -1}});  // apex at z = -2
  const char* names[] = {"Box", "Sphere", "Capsule", "Hull"};
  std::vector<Ref<Collider>> found;
  // The radius reaches the four nearest surfaces exactly, so this fixes the comparison as
  // inclusive. The loop below also checks that the results come in the order of creation.
  EXPECT_EQ(Physics::OverlapSphere(glm::vec3(0.0f), 2.0f, LayerMask::Everything(), found), 4);
  for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i]->name(), names[i]) << "just touching is in";
  EXPECT_EQ(Physics::OverlapSphere(glm::vec3(0.0f), 1.999f, LayerMask::Everything(), found), 0)
      << "just outside is out";
  // The point is the middle of the box and the radius is zero, so nothing but containment can find
  // it. A test made only against surfaces would return 0 here.
  EXPECT_EQ(Physics::OverlapSphere(glm::vec3(3, 0, 0), 0.0f, LayerMask::Everything(), found), 1)
      << "a centre inside a collider finds it";
}

TEST_F(PhysicsTest, OverlapSphereListsCollidersInCreationOrderWhereverTheyAre) {
  std::vector<Ref<Collider>> made;
  for (int i = 0; i < 24; ++i) {
    // Scattered so that the broadphase tree has its own order.
    float a = static_cast<float>((i * 7) % 24) * 0.2618f;
    // Since 7 and 24 share no factor, i * 7 % 24 takes each value from 0 to 23 once, giving 24
    // different angles. The centres are at most about 3.16 from the origin, so the later query of
    // radius 5 covers them. Layers alternate with i, and multiples of 5 are triggers.
    made.push_back(&Box("B" + std::to_string(i), {3 * std::cos(a), (i % 3) - 1.0f, 3 * std::sin(a)}, glm::vec3(0.5f),
                        i % 2, i % 5 == 0));
  }
  Step();
  // This box is now the nearest to the query's centre, so results sorted by distance would put it
  // first. Switching the next one off and on would send it to the end if order followed the time
  // of enabling.
  made[3]->transform().SetLocalPosition({0, 0, 0.5f});  // moved, re-enabled: still by creation
  made[4]->SetEnabled(false);
  made[4]->SetEnabled(true);
  std::vector<Ref<Collider>> found;
  ASSERT_EQ(Physics::OverlapSphere(glm::vec3(0.0f), 5.0f, LayerMask::Everything(), found), 24);
  EXPECT_EQ(found, made);

  Ref<Collider> buffer[5] = {};
  // Ten colliders pass both filters but the buffer has room for five, so the call returns 5, not
  // 10. The expected ones are B1, B3, B7, B9 and B11, the lowest in creation order.
  ASSERT_EQ(Physics::OverlapSphereNonAlloc(glm::vec3(0.0f), 5.0f, buffer, 5, LayerMask{1u << 1},
                                           QueryTriggerInteraction::Ignore),
            5);
  std::vector<Ref<Collider>> odd;  // layer 1 and solid: odd i, not a multiple of 5
  for (int i = 1; i < 24 && odd.size() < 5; i += 2)
    if (i % 5 != 0) odd.push_back(made[static_cast<std::size_t>(i)]);
  EXPECT_EQ(std::vector<Ref<Collider>>(buffer, buffer + 5), odd) << "a short buffer takes the first in order";
}

// ---- triggers ---------------------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerEnterStayExitReachBothObjectsOncePerStep) {
  // The volume reaches 1 from the origin and the player half a unit from its centre, so they
  // overlap while the player's x is below 1.5. At 1.4 they still share 0.1, and at 5 they are well
  // apart.
  auto& volume = Box("Volume", {0, 0, 0}, glm::vec3(2.0f), 0, true);
  auto& player = Box("Player", {5, 0, 0});  // no Rigidbody: moved by code
  ContactLog& v = Log(volume);
  ContactLog& p = Log(player);
  Step();
  EXPECT_EQ(v.Take(), "");
  player.transform().SetLocalPosition({0.5f, 0, 0});
  Step();
  EXPECT_EQ(v.Take(), "enter Player");
  EXPECT_EQ(p.Take(), "enter Volume");
  rt.Step(0.1);  // five fixed steps in one frame: five stays
  EXPECT_EQ(v.Take(), "stay Player, stay Player, stay Player, stay Player, stay Player");
  EXPECT_EQ(p.Take(), "stay Volume, stay Volume, stay Volume, stay Volume, stay Volume");
  player.transform().SetLocalPosition({1.4f, 0, 0});  // still overlapping, by 0.1
  Step();
  EXPECT_EQ(v.Take(), "stay Player");
  EXPECT_EQ(p.Take(), "stay Volume");
  player.transform().SetLocalPosition({5, 0, 0});
  Step();
  EXPECT_EQ(v.Take(), "exit Player");
  EXPECT_EQ(p.Take(), "exit Volume");
  // One more step while apart shows that the exit is told once and not repeated.
  Step();
  EXPECT_EQ(v.Take(), "");
}

TEST_F(PhysicsTest, LeavingTheWorldInsideATriggerIsSilentAndComingBackEntersAgain) {
  auto& volume = Box("Volume", {0, 0, 0}, glm::vec3(2.0f), 0, true);
  ContactLog& v = Log(volume);
  auto& player = Box("Player", {0, 0, 0});
  // Disabled before the first step, so the world steps without the player even though its position
  // is inside the volume.
  player.SetEnabled(false);
  Step();
  EXPECT_EQ(v.Take(), "") << "a disabled collider is not there";

  // The two actions undo each other and capture player and volume by reference. Each row must
  // leave the player inside and known to the trigger, because the next row starts from that state.
  struct Case {
    const char* what;
    std::function<void()> leave;
    std::function<void()> back;
  };
  const Case cases[] = {
      {"disabling the collider", [&] { player.SetEnabled(false); }, [&] { player.SetEnabled(true); }},
      {"deactivating its object", [&] { player.gameObject().SetActive(false); },
       [&] { player.gameObject().SetActive(true); }},
      {"disabling the trigger itself", [&] { volume.SetEnabled(false); }, [&] { volume.SetEnabled(true); }},
  };
  player.SetEnabled(true);
  Step();
  EXPECT_EQ(v.Take(), "enter Player") << "enabled while inside";
  for (const Case& c : cases) {
    c.leave();
    // Several steps rather than one, so that an exit arriving late would be caught as well.
    Step(3);
    EXPECT_EQ(v.Take(), "") << c.what << ": no exit";
    c.back();
    Step(2);
    EXPECT_EQ(v.Take(), "enter Player, stay Player") << c.what << ": a new enter";
  }
  // Left and back within one frame is still a new overlap.
  player.SetEnabled(false);
  player.SetEnabled(true);
  // No step ran between the two calls, so the world sees the same overlap as before. Disabling
  // must itself forget the pair; if only the states at each step were compared, this would read
  // "stay Player".
  Step();
  EXPECT_EQ(v.Take(), "enter Player");

  rt.Destroy(player.gameObject());
  Step();  // it goes at the end of this frame
  EXPECT_EQ(v.Take(), "stay Player");
  Step(2);
  EXPECT_EQ(v.Take(), "") << "destroyed inside: no exit";
}

// Disables its own collider when it enters something, as the paper plane does.
class StopOnEnter : public Component {
 public:
  // Found through the base type, so it works for whatever shape the object carries. The collider
  // leaves the world while events of the same step are still being delivered, which is the
  // situation the next test needs.
  void OnTriggerEnter(Collider&) override { GetComponent<Collider>()->SetEnabled(false); }
};

// Throws from every trigger callback.
class Faulty : public Component {
 public:
  void OnTriggerEnter(Collider&) override { throw MissingReference("reference is not set"); }
};

TEST_F(PhysicsTest, DeliveryIsGuardedAndDropsLaterEventsOfAColliderTakenOut) {
  auto& first = Box("First", {0, 0, 0}, glm::vec3(2.0f), 0, true);
  // Added ahead of the log, so that if components are called in the order they were added, the
  // throw comes before the log has had its turn.
  first.gameObject().AddComponent<Faulty>();
  ContactLog& a = Log(first);
  auto& second = Box("Second", {2.5f, 0, 0}, glm::vec3(2.0f), 0, true);  // apart from the first
  ContactLog& b = Log(second);
  auto& plane = Box("Plane", {8, 0, 0}, {3, 1, 1});
  plane.gameObject().AddComponent<StopOnEnter>();
  ContactLog& p = Log(plane);
  Step();
  test::LogCapture log;

  // First spans x from -1 to 1 and Second from 1.5 to 3.5. The plane is 3 wide, so at 1.25 it
  // covers -0.25 to 2.75 and enters both in the same step. The event with First is delivered first
  // and disables the plane, which leaves the one with Second to be dropped.
  plane.transform().SetLocalPosition({1.25f, 0, 0});  // into both volumes in one step
  Step();
  EXPECT_EQ(a.Take(), "enter Plane") << "a throwing component does not keep the others from hearing";
  EXPECT_EQ(p.Take(), "enter First") << "the event that disabled the plane still reached both objects";
  EXPECT_EQ(b.Take(), "") << "the plane's later events are dropped";
  EXPECT_TRUE(log.Any(LogLevel::Error, {"reference is not set in", ".OnTriggerEnter"}));
  Step(2);
  EXPECT_EQ(a.Take() + b.Take() + p.Take(), "") << "no exit for the disabled plane";
}

TEST_F(PhysicsTest, TriggerVolumesOfEveryShapeTellInsideFromJustOutside) {
  // A small probe sphere (radius 0.05) against volumes whose bounds contain both probe points.
  struct Case {
    const char* volume;
    std::function<void(GameObject&)> make;
    glm::vec3 outside;
  };
  // The box's edge at (1, 1) is about 0.07 from (1.05, 1.05), just beyond the probe's 0.05. For
  // the sphere, (0.95, 0.95) is 1.34 from the centre although each coordinate is below the radius.
  // A test of bounds alone would report an overlap in both.
  const Case cases[] = {
      {"box", [](GameObject& go) { go.AddComponent<BoxCollider>()->SetSize(glm::vec3{2, 2, 2}); }, {1.05f, 1.05f, 0}},
      {"sphere", [](GameObject& go) { go.AddComponent<SphereCollider>()->SetRadius(1.0f); }, {0.95f, 0.95f, 0}},
      {"capsule",
       [](GameObject& go) {
         // The upper cap is centred at y = 1.5 - 0.5 = 1. From there (0.45, 1.45) is about 0.64
         // away, more than the 0.55 of both radii together, though it lies within the capsule's
         // bounding box.
         auto* c = go.AddComponent<CapsuleCollider>();
         c->SetRadius(0.5f);
         c->SetHeight(3.0f);
       },
       {0.45f, 1.45f, 0}},
      {"view prism",
       [](GameObject& go) {
         // The width shrinks towards z = 2: at z = 1.5 the prism reaches only 0.125 either side of
         // the middle, so a probe at x = 0.8 is outside it while still within its bounds.
         go.AddComponent<ConvexHullCollider>()->SetPoints(std::vector<glm::vec3>{{-1, 0, -2}, {1, 0, -2}, {0, 0, 2},
                                                          {-1, 1, -2}, {1, 1, -2}, {0, 1, 2}});
       },
       {0.8f, 0.5f, 1.5f}},
  };
  for (const Case& c : cases) {
    Runtime local{RuntimeConfig{}};
    GameObject& volume = local.CreateObject("Volume");
    c.make(volume);
    volume.GetComponent<Collider>()->SetIsTrigger(true);
    ContactLog& log = *volume.AddComponent<ContactLog>();
    GameObject& probe = local.CreateObject("Probe");
    probe.AddComponent<SphereCollider>()->SetRadius(0.05f);

    probe.transform().SetLocalPosition(c.outside);
    local.Step(Clock::kFixedStep);
    EXPECT_EQ(log.Take(), "") << c.volume;
    // A point inside all four volumes. It is at y = 0.5 because the prism stands on y = 0, and the
    // origin would lie on its bottom face.
    probe.transform().SetLocalPosition({0, 0.5f, 0});
    local.Step(Clock::kFixedStep);
    EXPECT_EQ(log.Take(), "enter Probe") << c.volume;
  }
}

// ---- rigid bodies -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, BodiesFallOnlyWhenDynamicWithGravity) {
  struct Case {
    const char* what;
    bool kinematic;
    bool gravity;
    // Free fall for one second is 9.81 / 2 = 4.905. Stepping at 0.02 s with the velocity updated
    // first would give about 5.003, so the tolerance of 0.15 leaves room for how the motion is
    // integrated.
    float y;  // after 1 s
  };
  const Case cases[] = {
      {"dynamic", false, true, -4.905f},
      {"no gravity", false, false, 0.0f},
      {"kinematic", true, true, 0.0f},
  };
  for (const Case& c : cases) {
    Runtime local{RuntimeConfig{}};
    GameObject& go = local.CreateObject("Body");
    go.transform().SetLocalPosition({1, 0, 2});
    go.AddComponent<SphereCollider>();
    auto* rb = go.AddComponent<Rigidbody>();
    // The kinematic row keeps gravity switched on, to show that being kinematic alone holds the
    // body in place.
    rb->isKinematic = c.kinematic;
    rb->useGravity = c.gravity;
    for (int i = 0; i < 50; ++i) local.Step(Clock::kFixedStep);
    EXPECT_NEAR(go.transform().position().y, c.y, 0.15f) << c.what;
    EXPECT_FLOAT_EQ(go.transform().position().x, 1.0f) << c.what;
    if (!c.kinematic) {
      EXPECT_NEAR(rb->velocity.y, c.gravity ? -9.81f : 0.0f, 0.01f) << c.what;
    }
  }
}

TEST_F(PhysicsTest, KinematicBodyTurnedDynamicFallsFromThenOnWithItsVelocity) {
  auto& heart = Make<BoxCollider>("Heart", {0, 0, 0});
  auto* rb = heart.gameObject().AddComponent<Rigidbody>();
  rb->isKinematic = true;
  Step(25);
  heart.transform().SetLocalPosition({0, 1, 0});  // slid there by code
  // The body has now been kinematic for a full second with gravity left at its default. Had it
  // gathered speed unseen in that time, the fall checked below would come out much longer than
  // 4.905.
  Step(25);
  EXPECT_FLOAT_EQ(heart.transform().position().y, 1.0f);

  rb->isKinematic = false;
  Step(50);
  EXPECT_NEAR(heart.transform().position().y, 1.0f - 4.905f, 0.15f);

  rb->isKinematic = true;  // and a throw: kinematic to dynamic with a launch velocity
  heart.transform().SetLocalPosition({0, 0, 0});
  // A step while still kinematic lets the body take the position written by code before it turns
  // dynamic.
  Step();
  rb->isKinematic = false;
  // Written after the switch, so the launch starts from a dynamic body. After one second the
  // height is 9.81 - 4.905 = 4.905.
  rb->velocity = {0, 9.81f, 0};
  Step(50);
  EXPECT_NEAR(heart.transform().position().y, 4.905f, 0.15f);
}

TEST_F(PhysicsTest, KinematicMovePositionSweepsThereAndPushesADynamicBody) {
  auto& pusher = Box("Pusher", {0, 0, 0});
  auto* rb = pusher.gameObject().AddComponent<Rigidbody>();
  rb->isKinematic = true;
  auto& crate = Box("Crate", {1.2f, 0, 0});
  // There is no floor here, so without this the crate would drop out of the pusher's way instead
  // of being pushed.
  crate.gameObject().AddComponent<Rigidbody>()->useGravity = false;
  for (int i = 0; i < 20; ++i) {
    // position() already answers with the target just asked for, before any step carries it out,
    // so each round adds 0.05 to the last target and twenty rounds end at 1.0.
    rb->MovePosition(rb->position() + glm::vec3(0.05f, 0, 0));
    EXPECT_NEAR(rb->position().x, 0.05f * static_cast<float>(i + 1), 1e-5f) << "the pending target";
    Step();
  }
  EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f) << "the swept pose is written back";
  // The pusher's face ends at x = 1.5, so a crate clear of it has its centre at 2 or beyond. The
  // bound of 1.95 allows for a slight overlap in the contact. Left alone, the crate would still be
  // at 1.2.
  EXPECT_GT(crate.transform().position().x, 1.95f) << "the crate was pushed out of the way";
}

TEST_F(PhysicsTest, DynamicBodyLandsOnAStaticFloorWithOneCollisionEnter) {
  // The floor is 1 thick and centred at -0.5, so its top is at y = 0 and the crate comes to rest
  // with its centre at 0.5. The fall of 1.5 takes a little over half a second, so most of the 100
  // steps are spent resting, where a repeated enter would show.
  auto& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  ContactLog& f = Log(floor);
  auto& crate = Box("Crate", {0, 2, 0});
  crate.gameObject().AddComponent<Rigidbody>();
  ContactLog& c = Log(crate);
  Step(100);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(c.Take(), "hit Floor");
  EXPECT_EQ(f.Take(), "hit Crate");

  // The crate has been lying still and must start to fall once its support is gone. Five steps are
  // 0.1 s, a drop of roughly 0.05 from 0.5, which is why the bound below is 0.45.
  floor.transform().SetLocalPosition({30, -0.5f, 0});  // pulled away by code
  Step(5);
  EXPECT_EQ(c.Take(), "unhit Floor");
  EXPECT_LT(crate.transform().position().y, 0.45f);
}

TEST_F(PhysicsTest, FreezeRotationKeepsATiltedBoxFromTurningWhenItLands) {
  // The run without the freeze proves that the landing really does turn the box. Without it, the
  // frozen run could pass merely because nothing ever pushed the box round.
  for (bool freeze : {false, true}) {
    Runtime local{RuntimeConfig{}};
    GameObject& floor = local.CreateObject("Floor");
    floor.transform().SetLocalPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>()->SetSize(glm::vec3{10, 1, 10});
    GameObject& box = local.CreateObject("Box");
    box.transform().SetLocalPosition({0, 1.5f, 0});
    box.transform().SetLocalRotation(math::Euler({0, 0, 30}));
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>()->freezeRotation = freeze;
    for (int i = 0; i < 100; ++i) local.Step(Clock::kFixedStep);
    // Measured from the starting tilt, not from upright: a frozen box stays near 0, while one that
    // settles on a face has turned by about 30 degrees or more.
    float turned = math::Angle(box.transform().rotation(), math::Euler({0, 0, 30}));
    if (freeze) {
      EXPECT_LT(turned, 0.01f);
    } else {
      EXPECT_GT(turned, 5.0f) << "without the freeze it tips over onto a face";
    }
  }
}

// ---- content and scene loads ------------------------------------------------------------------------

class TempContent {
 public:
  TempContent() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vh-physics-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so it needs the string's writable buffer, and
    // dir_ may be taken from tmpl only afterwards.
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    std::filesystem::create_directories(dir_ / "scenes");
  }
  ~TempContent() {
    // The overload with an error code reports failure without throwing, because an exception
    // leaving a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Two copies would name the same directory, and the first to be destroyed would delete it under
  // the other.
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and
  // is complete when Content::Load reads it.
  void Write(const std::string& file, const std::string& text) const { std::ofstream(dir_ / file) << text; }
  [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

TEST_F(PhysicsTest, ContentBuildsConfiguredCollidersThatLeaveWithTheirScene) {
  TempContent content;
  content.Write("project.json", R"({ "scenes": ["Room", "Hall"], "layers": { "Default": 0, "Walls": 8 } })");
  content.Write("scenes/Hall.json", R"({ "objects": [] })");
  content.Write("scenes/Room.json", R"({ "objects": [
    { "name": "Wall", "layer": "Walls", "position": [0, 0, 6],
      "components": [ { "type": "BoxCollider", "center": [0, 0, -1], "size": [4, 4, 2] } ] },
    { "name": "View", "components": [ { "type": "ConvexHullCollider", "isTrigger": true,
        "points": [[-1, 0, 0], [1, 0, 0], [0, 0, 3], [-1, 1, 0], [1, 1, 0], [0, 1, 3]] } ] },
    { "name": "Heart", "position": [0, 5, 0], "components": [
        { "type": "SphereCollider", "radius": 0.25 },
        { "type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": 2, "velocity": [1, 0, 0] } ] },
    { "name": "Keeper", "position": [0, 0, -4], "components": [ { "type": "CapsuleCollider", "direction": 0 } ] }
  ] })");
  // The files have to be written before this line, since the content is loaded from the directory
  // here.
  Runtime room(RuntimeConfig{}, Content::Load(content.dir()));
  room.LoadSceneNow("Room");
  // Moves the keeper out of the scene's lifetime, so it should be the one collider left after the
  // change to Hall.
  room.DontDestroyOnLoad(*room.FindByPath("Keeper"));

  RaycastHit hit;
  const glm::vec3 eye(0, 0.5f, -1);
  ASSERT_TRUE(Physics::Raycast(eye, glm::vec3(0, 0, 1), hit));
  EXPECT_EQ(HitName(hit), "View");
  EXPECT_FLOAT_EQ(hit.distance, 1.0f);
  // The View trigger at z = 0 is nearer but on another layer, so the mask for layer 8, "Walls" in
  // the project file, lets the ray through. The wall's box is centred at 6 - 1 = 5 with a depth of
  // 2, so its face is at 4.
  ASSERT_TRUE(Physics::Raycast(eye, glm::vec3(0, 0, 1), hit, 10.0f, LayerMask{1u << 8}));
  EXPECT_EQ(HitName(hit), "Wall");
  EXPECT_FLOAT_EQ(hit.point.z, 4.0f) << "centre and size from content";
  auto* rb = room.FindByPath("Heart")->GetComponent<Rigidbody>();
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_FLOAT_EQ(rb->mass, 2.0f);
  EXPECT_EQ(rb->velocity, glm::vec3(1, 0, 0));
  // One collider each for Wall, View, Heart and Keeper; the rigid body on Heart adds nothing to
  // the count.
  EXPECT_EQ(PhysicsWorld::Current().world3D().colliderCount(), 4u);

  // Unlike LoadSceneNow, this is followed by a frame before anything is checked, and by the end of
  // that frame the old scene's colliders must be gone.
  room.LoadScene("Hall");
  room.Step(Clock::kFixedStep);
  EXPECT_EQ(PhysicsWorld::Current().world3D().colliderCount(), 1u) << "only the surviving collider stays";
  EXPECT_FALSE(Physics::Raycast(eye, glm::vec3(0, 0, 1), hit));
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 0), glm::vec3(0, 0, -1), hit));
  EXPECT_EQ(HitName(hit), "Keeper");
  // The keeper's capsule lies along x at z = -4, so the ray meets its side one radius of 0.5
  // earlier, at 3.5.
  EXPECT_FLOAT_EQ(hit.distance, 3.5f);
  room.Step(Clock::kFixedStep);
}

}  // namespace
}  // namespace vh
