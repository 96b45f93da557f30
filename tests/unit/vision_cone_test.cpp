// The watcher's vision cone: the opening test at its edge, obstacles against colliders that only cut
// the drawn cone, the query's radius against the drawn cone's longer edge rays, the mesh (rayCount 1,
// the fan's order, the head's yaw), and the detection window: a target that stays, a new sighting at
// 1.5 s against one at 3.5 s, and a sighting while detection is closed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/common/game_setup.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas_group.h"
#include "toolkit/watched_sneak_level.h"
#include "toolkit/vision_cone_geometry.h"
#include "toolkit/vision_cone_watcher.h"
#include "../support/frame_time.h"

namespace vh {
namespace {

constexpr int kTargetLayer = 8;
constexpr int kObstacleLayer = 9;
constexpr int kFloorLayer = 10;

// A sneak controller that records what the watcher does to it.
class FakeSneak : public Component, public WatchedSneakLevel {
 public:
  std::vector<std::string> calls;
  void Awake() override { WatchedSneakLevel::Register(*this, *this); }
  void FunnySoundPause() override { calls.push_back("sound"); }
  void StopFootstepRoutine() override { calls.push_back("footsteps"); }
  void PauseRunningAudioSource() override { calls.push_back("running"); }
  void StopProgress() override { calls.push_back("progress"); }
};

// Records when the fail starts.
class RecordingWatcher : public VisionConeWatcher {
 public:
  double failStartedAt = -1.0;  // s of game time
  void OnFailStart() override { failStartedAt = Time::timeAsDouble(); }
};


void Call(Component& c, const char* handler) { c.type().FindHandler(handler)->call(c, HandlerArg{}); }

// The smallest scene of a watcher: the mother's head at 1.5 above the origin looking along +z, with
// the mesh holder, the animators, the question mark and the sounds its reactions use.
struct ConeScene {
  ConeScene() {
    RegisterAllTypes();
    TypeRegistry::Get().Register<RecordingWatcher>("RecordingWatcher").Inherits<VisionConeWatcher>();
    LogSink::Get().SetEchoToStderr(false);
    GameObject& go = rt.CreateObject("Mom");
    go.transform().SetLocalPosition(kHead);
    go.AddComponent<MeshFilter>();
    go.AddComponent<MeshRenderer>();
    // Set up the cone before the watcher is enabled, as a scene would.
    go.SetActive(false);
    watcher = go.AddComponent<RecordingWatcher>();
    VisionCone& c = watcher->cone;
    c.head = &go.transform();
    c.enemyMask = LayerMask{1u << kTargetLayer};
    c.obstacleMask = LayerMask{1u << kObstacleLayer};
    c.detectionMask = LayerMask{1u << kFloorLayer};
    c.Mom = go.AddComponent<Animator>();
    c.MomRotation = rt.CreateObject("Turning", &go.transform()).AddComponent<Animator>();
    c.MomOnFail = rt.CreateObject("OnFail", &go.transform()).AddComponent<Animator>();
    c.MomOnFail->SetEnabled(false);
    c.QuestionMark = rt.CreateObject("QuestionMark", nullptr, true).AddComponent<Image>();
    c.AlarmSound = rt.CreateObject("Alarm").AddComponent<AudioSource>();
    c.AlarmSound->clip = AudioClip("alarm");
    c.LevelFailSound = rt.CreateObject("FailSound").AddComponent<AudioSource>();
    c.levelCompleteUI = rt.CreateObject("Complete", nullptr, true).AddComponent<LevelCompleteUI>();
    GameObject& fail = rt.CreateObject("Fail", nullptr, true);
    fail.AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    c.levelFailUI = fail.AddComponent<LevelFailUI>();
    go.SetActive(true);
  }

  VisionCone& cone() { return watcher->cone; }
  SphereCollider& Target(const glm::vec3& position, float radius = 0.1f) {
    GameObject& go = rt.CreateObject("Girl" + std::to_string(++targets));
    go.layer = kTargetLayer;
    go.transform().SetLocalPosition(position);
    auto* s = go.AddComponent<SphereCollider>();
    s->SetRadius(radius);
    return *s;
  }
  BoxCollider& Wall(const glm::vec3& position, const glm::vec3& size, int layer) {
    GameObject& go = rt.CreateObject("Wall");
    go.layer = layer;
    go.transform().SetLocalPosition(position);
    auto* b = go.AddComponent<BoxCollider>();
    b->SetSize(size);
    return *b;
  }
  bool Sees(const Collider& target) {
    cone().FindVisibleEnemies();
    for (auto& t : cone().visibleEnemies)
      if (t.get() == &target.transform()) return true;
    return false;
  }
  // Binds the sneak level's handler pair to the events.
  void BindReactions() {
    const TypeInfo& t = watcher->type();
    cone().onEnemyDetected.AddBinding(*watcher, *t.FindHandler("OnEnemyDetection"));
    cone().onNoEnemyDetected.AddBinding(*watcher, *t.FindHandler("OnNoEnemyDetect"));
  }
  // Runs every frame whose time is at most `seconds` (the clock reads the next frame's time).
  void RunUntil(double seconds) {
    while (rt.clock().time <= seconds + 1e-9) rt.Step(kFrame);
  }
  // The time of the last frame run.
  double Now() const { return rt.clock().time - kFrame; }

  const glm::vec3 kHead{0.0f, 1.5f, 0.0f};
  Runtime rt{RuntimeConfig{}};
  RecordingWatcher* watcher = nullptr;
  int targets = 0;
};

class VisionConeTest : public ::testing::Test, public ConeScene {};

TEST_F(VisionConeTest, ATargetExactlyOnTheEdgeOfTheOpeningIsNotSeen) {
  // Directions from the head, at the head's height unless said otherwise.
  const float rad = math::kDeg2Rad;
  struct Case {
    const char* what;
    glm::vec3 offset;
  };
  const Case cases[] = {
      {"60 degrees to the right", 5.0f * glm::vec3(std::sin(60 * rad), 0, std::cos(60 * rad))},
      {"30 degrees to the left", 5.0f * glm::vec3(-std::sin(30 * rad), 0, std::cos(30 * rad))},
      {"straight ahead, 50 degrees up", 5.0f * glm::vec3(0, std::sin(50 * rad), std::cos(50 * rad))},
  };
  for (const Case& c : cases) {
    SphereCollider& t = Target(kHead + c.offset);
    // The angle as the query measures it, so the edge is met exactly.
    glm::vec3 dir = t.transform().position() - kHead;
    dir /= glm::length(dir);
    const float angle = math::Angle(glm::vec3(0, 0, 1), dir);
    cone().viewAngle = 2.0f * angle;
    EXPECT_FALSE(Sees(t)) << c.what << ": on the edge";
    cone().viewAngle = std::nextafter(2.0f * angle, 1000.0f);
    EXPECT_TRUE(Sees(t)) << c.what << ": just inside";
    t.gameObject().SetActive(false);
  }
  // The test is the full 3D angle: above the horizontal opening's edge but straight ahead is out.
  cone().viewAngle = 120.0f;
  SphereCollider& high = Target(kHead + 5.0f * glm::vec3(0, std::sin(61 * rad), std::cos(61 * rad)));
  EXPECT_FALSE(Sees(high)) << "61 degrees up is outside a 120 degree cone";
}

TEST_F(VisionConeTest, ObstaclesHideTargetsButDetectionOnlyCollidersOnlyCutTheDrawnCone) {
  cone().verticalAngle = 0.0f;  // level rays, so the wall cuts the middle one
  cone().rayCount = 2;          // rays at -60, 0, +60 degrees
  SphereCollider& girl = Target(kHead + glm::vec3(0, 0, 6));
  BoxCollider& wall = Wall(kHead + glm::vec3(0, 0, 3), glm::vec3(2, 2, 0.2f), kObstacleLayer);

  EXPECT_FALSE(Sees(girl)) << "behind an obstacle";
  cone().UpdateMesh();
  EXPECT_FLOAT_EQ(cone().mesh()->vertices()[2].z, cone().viewRadius) << "an obstacle does not cut the drawn cone";

  wall.gameObject().layer = kFloorLayer;
  EXPECT_TRUE(Sees(girl)) << "a collider only on detectionMask does not hide the target";
  cone().UpdateMesh();
  EXPECT_NEAR(cone().mesh()->vertices()[2].z, 2.9f, 1e-4f) << "it cuts the middle ray at its near face";
  EXPECT_FLOAT_EQ(cone().mesh()->vertices()[1].z, cone().viewRadius * std::cos(60 * math::kDeg2Rad))
      << "the edge rays pass beside it";

  wall.gameObject().layer = 0;
  EXPECT_TRUE(Sees(girl)) << "a collider on neither mask does nothing";
}

// The fan's rays are cast when the mesh is read, yet it reads as the cone was at UpdateMesh: a wall
// moved, added or taken away afterwards does not show until the next UpdateMesh, whether the mesh is
// read before the world takes the change in (a sync) or after.
TEST_F(VisionConeTest, TheDrawnConeReadsAsItWasAtUpdateMeshWhateverMovesBeforeItIsRead) {
  cone().verticalAngle = 0.0f;
  cone().rayCount = 2;  // rays at -60, 0, +60 degrees; vertex 2 is the middle one
  BoxCollider& wall = Wall(kHead + glm::vec3(0, 0, 3), glm::vec3(2, 2, 0.2f), kFloorLayer);
  const Mesh& m = *cone().mesh();

  cone().UpdateMesh();
  EXPECT_TRUE(m.fillPending()) << "nothing has read the mesh yet";
  wall.transform().EditLocalPosition().z += 2.0f;
  EXPECT_NEAR(m.vertices()[2].z, 2.9f, 1e-4f) << "read before the world saw the move";
  EXPECT_FALSE(m.fillPending());

  cone().UpdateMesh();
  EXPECT_NEAR(m.vertices()[2].z, 4.9f, 1e-4f) << "the next UpdateMesh sees the moved wall";

  cone().UpdateMesh();
  wall.transform().EditLocalPosition().z -= 2.0f;
  Physics::SyncTransforms();  // the world takes the move in before anything reads the mesh
  EXPECT_NEAR(m.vertices()[2].z, 4.9f, 1e-4f) << "read after the world changed";

  cone().UpdateMesh();
  wall.SetEnabled(false);
  Wall(kHead + glm::vec3(0, 0, 1), glm::vec3(2, 2, 0.2f), kFloorLayer);
  EXPECT_NEAR(m.vertices()[2].z, 2.9f, 1e-4f) << "a wall taken away and one added after UpdateMesh";
  cone().UpdateMesh();
  EXPECT_NEAR(m.vertices()[2].z, 0.9f, 1e-4f);

  // A falling body moved by a fixed step between UpdateMesh and the read.
  BoxCollider& crate = Wall(kHead + glm::vec3(0, 0, 0.5f), glm::vec3(2, 0.2f, 0.2f), kFloorLayer);
  crate.gameObject().AddComponent<Rigidbody>();
  PhysicsWorld::Of(rt).OnFixedStep();
  cone().UpdateMesh();
  const float before = m.vertices()[2].z;
  ASSERT_NEAR(before, 0.4f, 1e-4f) << "the crate cuts the middle ray";
  cone().UpdateMesh();
  for (int i = 0; i < 10; ++i) PhysicsWorld::Of(rt).OnFixedStep();  // it falls below the middle ray
  EXPECT_FLOAT_EQ(m.vertices()[2].z, before) << "read after the steps moved it";
  cone().UpdateMesh();
  EXPECT_NEAR(m.vertices()[2].z, 0.9f, 1e-4f) << "the next UpdateMesh sees past it";
}

TEST_F(VisionConeTest, OnlyTargetsWithinTheViewRadiusAreSeenWhereverTheDrawnConeReaches) {
  const float r = cone().viewRadius;
  const float a = 55.0f * math::kDeg2Rad;  // near the edge, where the drawn rays are longest
  const glm::vec3 side(std::sin(a), 0, std::cos(a));
  SphereCollider& far = Target(kHead + 1.1f * r * side);
  EXPECT_FALSE(Sees(far)) << "beyond the radius";
  // The drawn cone, with nothing to cut it, reaches past 1.1 R along its edge rays.
  cone().UpdateMesh();
  const auto& v = cone().mesh()->vertices();
  EXPECT_GT(glm::length(v[1]), 1.15f * r);
  EXPECT_NEAR(glm::length(v[1]), r * std::sqrt(1.0f + 0.5f * 0.75f), 1e-3f) << "sqrt(1 + sin²45 · sin²60) R";

  // Cut short by the floor, the drawn cone does not limit the query.
  Wall(glm::vec3(0, -0.05f, 0), glm::vec3(40, 0.1f, 40), kFloorLayer);
  cone().UpdateMesh();
  EXPECT_LT(glm::length(cone().mesh()->vertices()[26]), 2.5f) << "the middle ray meets the floor 1.5 down";
  SphereCollider& near = Target(kHead + 0.95f * r * side);
  EXPECT_TRUE(Sees(near)) << "within the radius, far past where the drawn cone ends";
}

TEST_F(VisionConeTest, TheDrawnConeIsAFanInTheHeadsSpaceAndOneTriangleForOneRay) {
  cone().rayCount = 1;
  cone().UpdateMesh();
  const Mesh& m = *cone().mesh();
  ASSERT_EQ(m.vertexCount(), 3);
  EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2})) << "one triangle: centre, left, right";
  const float r = cone().viewRadius;
  auto expect = [&](int i, float degrees) {
    const glm::vec3 want = r * cone::RayDirection(degrees, -45.0f);
    EXPECT_NEAR(m.vertices()[i].x, want.x, 1e-4f) << "vertex " << i;
    EXPECT_NEAR(m.vertices()[i].y, want.y, 1e-4f) << "vertex " << i;
    EXPECT_NEAR(m.vertices()[i].z, want.z, 1e-4f) << "vertex " << i;
  };
  EXPECT_EQ(m.vertices()[0], glm::vec3(0.0f));
  expect(1, -60.0f);
  expect(2, 60.0f);
  EXPECT_LT(m.vertices()[1].x, 0.0f) << "vertex 1 is the leftmost ray";

  cone().rayCount = 4;
  cone().UpdateMesh();
  EXPECT_EQ(m.vertexCount(), 6);
  EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}));
  expect(3, 0.0f);

  // The head's yaw turns the rays: they are aimed at the horizontal angle plus the yaw. Level rays
  // are then the same in the head's space; tilted ones are not quite, since the direction's x is not
  // scaled by the tilt's cosine.
  cone().head->SetLocalEulerAngles(glm::vec3(0, 90, 0));
  cone().UpdateMesh();
  const glm::vec3 turned = glm::inverse(cone().head->rotation()) * (r * cone::RayDirection(0.0f + 90.0f, -45.0f));
  EXPECT_NEAR(m.vertices()[3].x, turned.x, 1e-4f);
  EXPECT_NEAR(m.vertices()[3].y, turned.y, 1e-4f);
  EXPECT_NEAR(m.vertices()[3].z, turned.z, 1e-4f);
  cone().verticalAngle = 0.0f;
  cone().UpdateMesh();
  const std::vector<glm::vec3> yawed = m.vertices();
  cone().head->SetLocalEulerAngles(glm::vec3(0.0f));
  cone().UpdateMesh();
  for (std::size_t i = 0; i < yawed.size(); ++i) {
    EXPECT_NEAR(m.vertices()[i].x, yawed[i].x, 1e-4f) << i;
    EXPECT_NEAR(m.vertices()[i].z, yawed[i].z, 1e-4f) << i;
  }
  cone().verticalAngle = 45.0f;

  // SetViewAngle narrows the drawn cone at once.
  Call(*watcher, "SetViewAngle");
  cone().UpdateMesh();
  expect(1, -20.0f);
}

TEST_F(VisionConeTest, ATargetThatStaysInViewFailsAtAbout1Point1AndCollapsesTheConeAtAbout2Point1) {
  BindReactions();
  Target(kHead + glm::vec3(0, 0, 4));
  rt.Step(kFrame);  // the first frame sees it: t = 0
  ASSERT_EQ(cone().PlayerHealth, 1);
  EXPECT_TRUE(cone().IsDetected);
  EXPECT_FALSE(cone().CanbeDetect);
  EXPECT_EQ(cone().fovMaterial->color, cone().DetectionColor);
  EXPECT_TRUE(cone().QuestionMark->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(cone().MomRotation->speed, 0.0f);
  EXPECT_TRUE(cone().AlarmSound->isPlaying());

  RunUntil(1.0);
  EXPECT_EQ(cone().PlayerHealth, 1) << "closed until 1 s";
  EXPECT_TRUE(cone().CanbeDetect) << "open again at 1 s";
  RunUntil(1.0 + kFrame);
  EXPECT_EQ(cone().PlayerHealth, 2) << "the next frame counts the second hit";
  RunUntil(1.2);
  EXPECT_NEAR(watcher->failStartedAt, 1.0 + kFrame + 0.1, 1.5 * kFrame);
  EXPECT_FALSE(cone().levelCompleteUI->gameObject().activeSelf()) << "the panel can no longer be shown";
  RunUntil(2.1);
  EXPECT_GT(cone().viewRadius, 0.0f);
  RunUntil(2.2);
  EXPECT_EQ(cone().viewRadius, 0.0f) << "collapsed about 2.1 s after the first hit";
  EXPECT_EQ(cone().viewAngle, 0.0f);
  EXPECT_TRUE(cone().MomOnFail->enabled());
  RunUntil(3.1);
  EXPECT_FALSE(cone().IsDetected) << "the collapsed cone sees nothing";
  EXPECT_EQ(cone().fovMaterial->color, cone().NormalColor);
  EXPECT_FALSE(cone().QuestionMark->gameObject().activeSelf());
  EXPECT_EQ(cone().PlayerHealth, 0) << "the window closed at 3 s";
}

TEST(VisionConeWindowTest, ASecondSightingFailsInsideTheWindowAndCountsAsAFirstHitAfterIt) {
  struct Case {
    double returnAt;  // s after the first hit
    int health;       // the count right after the return
    bool fails;
  };
  const Case cases[] = {{1.5, 2, true}, {3.5, 1, false}};
  for (const Case& c : cases) {
    ConeScene fresh;
    fresh.BindReactions();
    SphereCollider& girl = fresh.Target(fresh.kHead + glm::vec3(0, 0, 4));
    fresh.rt.Step(kFrame);
    const double first = fresh.Now();
    ASSERT_EQ(fresh.cone().PlayerHealth, 1);
    fresh.RunUntil(first + 0.5);
    girl.transform().SetLocalPosition(fresh.kHead + glm::vec3(0, 0, -4));  // behind her
    fresh.RunUntil(first + 0.5 + kFrame);
    EXPECT_FALSE(fresh.cone().IsDetected) << "leaving resets the look at once";
    EXPECT_EQ(fresh.cone().fovMaterial->color, fresh.cone().NormalColor);
    EXPECT_FALSE(fresh.cone().QuestionMark->gameObject().activeSelf());
    EXPECT_EQ(fresh.cone().PlayerHealth, 1) << "but not the count";
    fresh.RunUntil(first + c.returnAt - kFrame);
    girl.transform().SetLocalPosition(fresh.kHead + glm::vec3(0, 0, 4));
    fresh.RunUntil(first + c.returnAt);
    EXPECT_EQ(fresh.cone().PlayerHealth, c.health) << "back at " << c.returnAt;
    fresh.RunUntil(first + c.returnAt + 0.2);
    EXPECT_EQ(fresh.watcher->failStartedAt >= 0.0, c.fails) << "back at " << c.returnAt;
  }
}

TEST_F(VisionConeTest, ASightingWhileDetectionIsClosedChangesNothing) {
  BindReactions();
  SphereCollider& girl = Target(kHead + glm::vec3(0, 0, 4));
  rt.Step(kFrame);
  girl.transform().SetLocalPosition(kHead + glm::vec3(0, 0, -4));
  RunUntil(0.2);
  girl.transform().SetLocalPosition(kHead + glm::vec3(0, 0, 4));
  RunUntil(0.9);
  EXPECT_EQ(cone().PlayerHealth, 1);
  EXPECT_FALSE(cone().IsDetected) << "a closed watcher does not react at all";
  EXPECT_EQ(cone().fovMaterial->color, cone().NormalColor);

  // AgainCheckDetection counts past 2 while detecting, without starting a fail, and clears the count
  // otherwise.
  cone().IsDetected = true;
  Call(*watcher, "AgainCheckDetection");
  Call(*watcher, "AgainCheckDetection");
  EXPECT_EQ(cone().PlayerHealth, 3);
  EXPECT_FALSE(watcher->IsInvoking("MomBehaviourOnEnemyDetection"));
  cone().IsDetected = false;
  Call(*watcher, "AgainCheckDetection");
  EXPECT_EQ(cone().PlayerHealth, 0);
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {

// The switches later watchers use, each against the step it changes; the sneak controller's steps
// run only while one is registered.
TEST_F(VisionConeTest, TheVariantSwitchesChangeOnlyTheirSteps) {
  VisionCone& c = cone();
  auto* sneak = rt.CreateObject("Sneak").AddComponent<FakeSneak>();

  // FOVkiss: OnEnemyDetection accepts every call; the look-around is switched, not slowed; the fail
  // leaves MomOnFail and the footsteps alone and ends by switching the watcher off.
  c.style.enemyDetectionGated = false;
  c.style.lookAround = VisionConeStyle::LookAround::Enable;
  c.style.enablesMomOnFail = false;
  c.style.stopsSneakFootsteps = false;
  c.style.deactivatesAfterFail = true;
  c.OnEnemyDetection();
  c.OnEnemyDetection();
  EXPECT_EQ(c.PlayerHealth, 2) << "the second call is accepted although detection is closed";
  EXPECT_FALSE(c.MomRotation->enabled());
  EXPECT_FLOAT_EQ(c.MomRotation->speed, 1.0f);
  c.NoKissDetection();
  EXPECT_TRUE(c.MomRotation->enabled());
  c.CanbeDetect = true;
  c.OnKissDetection();
  EXPECT_TRUE(c.MomRotation->enabled()) << "OnKissDetection leaves the look-around alone";
  EXPECT_EQ(c.PlayerHealth, 3);
  c.OnKissDetection();
  EXPECT_EQ(c.PlayerHealth, 3) << "OnKissDetection is always gated";
  EXPECT_EQ(sneak->calls, (std::vector<std::string>{"sound", "sound", "sound"}));

  // The second hit started the fail: the sneak controller's progress stops at its start, its running
  // sound in the routine.
  sneak->calls.clear();
  RunUntil(0.1);
  EXPECT_EQ(sneak->calls, (std::vector<std::string>{"progress"}));
  RunUntil(1.1);
  EXPECT_EQ(sneak->calls, (std::vector<std::string>{"progress", "running"}));
  EXPECT_FALSE(c.MomOnFail->enabled());
  EXPECT_FALSE(watcher->gameObject().activeSelf());
  EXPECT_TRUE(c.levelFailUI->canvasGroup->blocksRaycasts) << "the fail screen is up";

  // Without a sneak controller the same steps are skipped and the rest runs.
  rt.Destroy(sneak->gameObject());
  rt.Step(kFrame);
  EXPECT_EQ(WatchedSneakLevel::Current(), nullptr);
  watcher->gameObject().SetActive(true);
  c.style = VisionConeStyle{};
  c.CanbeDetect = true;
  c.OnEnemyDetection();
  EXPECT_TRUE(c.IsDetected);
  EXPECT_FLOAT_EQ(c.MomRotation->speed, 0.0f);
}

}  // namespace
}  // namespace vh
