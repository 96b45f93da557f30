// 2D physics: trigger enter and exit between kinematic bodies swept by MovePosition (the bullet and
// the player), static volumes moved by code and colliders leaving the world silently, bodies under
// gravity × gravityScale, and the 2D queries.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/core_types.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody_2d.h"

namespace vh {
namespace {

// Turns trigger callbacks into text in the order they arrive. Take returns what came since the
// last Take and clears it, so an empty string means silence over that whole span, however many
// steps it held.
class ContactLog2D : public Component {
 public:
  std::vector<std::string> lines;
  void OnTriggerEnter2D(Collider2D& o) override { lines.push_back("enter " + o.name()); }
  void OnTriggerExit2D(Collider2D& o) override { lines.push_back("exit " + o.name()); }
  std::string Take() {
    std::string s;
    for (const auto& l : lines) s += (s.empty() ? "" : ", ") + l;
    lines.clear();
    return s;
  }
};

class Physics2DTest : public ::testing::Test {
 protected:
  // rt already exists when this body runs, and both sets of types are registered before a test
  // adds its first component.
  Physics2DTest() {
    RegisterCoreTypes();
    RegisterPhysicsTypes();
  }
  void Step(int frames = 1) {
    // Each frame lasts exactly one fixed step, so that a call to Step stands for one physics step
    // and the step numbers in the tests can be worked out by hand.
    for (int i = 0; i < frames; ++i) rt.Step(Clock::kFixedStep);
  }
  GameObject& Object(const std::string& name, const glm::vec2& at, int layer = 0) {
    GameObject& go = rt.CreateObject(name);
    go.transform().SetLocalPosition(glm::vec3(at, 0.0f));
    // The layer is a plain index here, while the queries take bit masks: layer 4 is matched by 1u
    // << 4.
    go.layer = layer;
    return go;
  }
  static ContactLog2D& Log(GameObject& go) { return *go.AddComponent<ContactLog2D>(); }

  Runtime rt{RuntimeConfig{}};
};

TEST_F(Physics2DTest, KinematicBulletSweptByMovePositionEntersAndLeavesAKinematicPlayer) {
  GameObject& player = Object("Player", {0, 0});
  player.AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  player.AddComponent<BoxCollider2D>();
  ContactLog2D& p = Log(player);
  GameObject& bullet = Object("Bullet", {-3, 0});
  auto* rb = bullet.AddComponent<Rigidbody2D>();
  rb->bodyType = RigidbodyType2D::Kinematic;
  auto* shot = bullet.AddComponent<CircleCollider2D>();
  shot->radius = 0.2f;
  shot->isTrigger = true;
  ContactLog2D& b = Log(bullet);

  std::string heard;
  for (int i = 0; i < 24; ++i) {  // 0.25 a step, from x = -3 to x = 3
    // The new target starts from the body's current position, so the Step that follows has to
    // carry out the move before the next round adds its 0.25.
    rb->MovePosition(rb->position() + glm::vec2(0.25f, 0.0f));
    Step();
    std::string now = b.Take();
    // The loop index goes in front of each event, so the comparison below pins the exact step of
    // the enter and the exit, not just their order.
    if (!now.empty()) heard += std::to_string(i) + ": " + now + "; ";
  }
  // After step i the bullet is at x = -3 + 0.25 (i + 1); it overlaps while |x| <= 0.7 (the box's
  // half width plus the circle's radius): from x = -0.5 (step 9) to 0.5, out again at 0.75 (step 14).
  EXPECT_EQ(heard, "9: enter Player; 14: exit Player; ");
  // The player's log was not taken inside the loop, so it holds the whole pass. Both sides are
  // told, though only the bullet's collider is a trigger.
  EXPECT_EQ(p.Take(), "enter Bullet, exit Bullet");
  EXPECT_NEAR(bullet.transform().position().x, 3.0f, 1e-4f) << "the swept pose is written back";
}

// Neither object has a Rigidbody2D; the contacts come from colliders alone, after a transform is
// written and a step is run.
TEST_F(Physics2DTest, StaticVolumeMovedByCodeFindsStaticCollidersAndLeavingIsSilent) {
  GameObject& zone = Object("Zone", {5, 0});
  auto* circle = zone.AddComponent<CircleCollider2D>();
  circle->isTrigger = true;
  ContactLog2D& z = Log(zone);
  GameObject& crate = Object("Crate", {0, 0});
  auto* box = crate.AddComponent<BoxCollider2D>();
  Step();
  EXPECT_EQ(z.Take(), "");

  zone.transform().SetLocalPosition({0.4f, 0, 0});
  Step();
  EXPECT_EQ(z.Take(), "enter Crate");
  box->SetEnabled(false);
  Step();
  EXPECT_EQ(z.Take(), "") << "disabled inside: no exit";
  // Enabling the box again inside the zone gives a second enter, so the pair was forgotten when
  // the box was disabled, not merely kept quiet.
  box->SetEnabled(true);
  Step();
  EXPECT_EQ(z.Take(), "enter Crate");
  // The log is not taken between the two steps, so an exit on deactivation would show up below as
  // "exit Crate, enter Crate".
  crate.SetActive(false);
  Step();
  crate.SetActive(true);
  Step();
  EXPECT_EQ(z.Take(), "enter Crate") << "deactivated inside: silent, and back: a new enter";
  // Here both colliders stay active and really separate, which is the case that does report an
  // exit.
  zone.transform().SetLocalPosition({5, 0, 0});
  Step();
  EXPECT_EQ(z.Take(), "exit Crate");
}

TEST_F(Physics2DTest, BodiesFallByGravityScaleOnlyWhenDynamic) {
  struct Case {
    RigidbodyType2D type;
    float gravityScale;
    float y;  // after 1 s
  };
  const Case cases[] = {
      {RigidbodyType2D::Dynamic, 1.0f, -4.905f},
      {RigidbodyType2D::Dynamic, 0.0f, 0.0f},
      {RigidbodyType2D::Kinematic, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // A runtime for each case keeps the bodies, which all start at the origin, from meeting each
    // other.
    Runtime local{RuntimeConfig{}};
    GameObject& go = local.CreateObject("Body");
    go.AddComponent<CircleCollider2D>();
    auto* rb = go.AddComponent<Rigidbody2D>();
    rb->bodyType = c.type;
    rb->gravityScale = c.gravityScale;
    for (int i = 0; i < 50; ++i) local.Step(Clock::kFixedStep);
    EXPECT_NEAR(go.transform().position().y, c.y, 0.15f) << static_cast<int>(c.type) << " " << c.gravityScale;
  }
}

TEST_F(Physics2DTest, QueriesFilterByLayerAndARayFromInsideMissesItsCollider) {
  GameObject& wall = Object("Wall", {0, 0}, 3);
  wall.AddComponent<BoxCollider2D>()->size = {1, 4};
  GameObject& post = Object("Post", {3, 0}, 4);
  post.AddComponent<CircleCollider2D>()->radius = 0.5f;

  // The direction has length 2, yet the distance is in world units: from x = -5 to the wall's face
  // at -0.5 is 4.5, not 2.25. No step has run since the colliders were added.
  RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->name(), "Wall");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  // The mask holds layer 4 only, so the ray passes through the wall on layer 3 and reaches the
  // post.
  hit = Physics2D::Raycast({-5, 0}, {1, 0}, Physics2D::kInfinity, LayerMask{1u << 4});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->name(), "Post");
  hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->name(), "Post") << "the ray starts inside the wall";
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 4.0f)) << "short of the wall";

  // The circle spans x from 1.4 to 2.6: it reaches the post, which begins at 2.5, but not the
  // wall, which ends at 0.5. With the wall's layer as the mask nothing is left, and the result is
  // null.
  EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 0.6f), post.GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 0.6f, LayerMask{1u << 3}), nullptr);
  std::vector<Ref<Collider2D>> found;
  // From x = 0.3 to 2.7 the circle overlaps the wall and the post by 0.2 each.
  EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 1.2f, LayerMask::Everything(), found), 2);
  EXPECT_EQ(found.front()->name(), "Wall") << "in creation order";
  wall.transform().SetLocalPosition({-10, 0, 0});  // moved by code: seen without a step
  EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 1.2f, LayerMask::Everything(), found), 1);
}

}  // namespace
}  // namespace vh
