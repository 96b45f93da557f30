// The stand-alone kits: the spotting sensor's fan (count, angles, obstacles, players that do or do
// not block the view, the last player of the sweep, losing the player), the shooter (first shot,
// keeping away, facing, bullets that hit or time out), the player mover's dead zone, the patrol's
// backtrack and loop, the charged throw (full charge, tap, drag, preview), the drawn path (spacing,
// strokes that hit nothing, restarts) and MoveTowardsBoy's stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/game_setup.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/content.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "toolkit/fov_mechanic.h"
#include "toolkit/path_followers.h"
#include "toolkit/projectile_character.h"
#include "toolkit/shooting_mechanic.h"
#include "toolkit/top_down_movers.h"

#include "../support/log_capture.h"
#include "../support/frame_time.h"

namespace vh {
namespace {

// These numbers must agree with the "layers" table in KitContent and are also the bit positions
// used for the sensor's masks.
constexpr int kPlayer = 9;
constexpr int kObstacle = 10;
constexpr int kFloor = 8;

// Reads the whole file into a string. A file that cannot be opened gives an empty string and no
// error at this point.
std::string ReadContentFile(const std::string& rel) {
  std::ifstream in(std::string(VH_CONTENT_DIR) + "/" + rel);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The two templates the kit builds, from the built-in content, and nothing else.
std::shared_ptr<const Content> KitContent() {
  // Static, so the template files are read from disk once although many tests build several
  // worlds. Content itself is loaded anew from this map on every call.
  static const std::map<std::string, std::string> files = {
      {"project.json",
       R"({"scenes": ["Empty"], "templates": ["FOV", "Bullet"],
           "layers": {"Default": 0, "UI": 5, "Floor": 8, "Player": 9, "Obstacle": 10}})"},
      {"scenes/Empty.json", R"({"objects": []})"},
      {"templates/FOV.json", ReadContentFile("templates/FOV.json")},
      {"templates/Bullet.json", ReadContentFile("templates/Bullet.json")},
  };
  return Content::LoadFromMemory(files);
}

// Counts calls. Its address also serves as the listener's identity when it is added to an event,
// so it has to outlive the calls it counts.
struct Counter {
  int n = 0;
  void Hit() { ++n; }
};

// Returns a value only so that World can run it as the initialiser of a member.
bool SetUpTypes() {
  RegisterAllTypes();
  LogSink::Get().SetEchoToStderr(false);
  return true;
}

// A complete runtime with helpers to fill it. It is a plain struct, so a test that loops over
// cases can make a fresh World for each and carry no objects or clock time from one case to the
// next.
struct World {
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  // Rounds to the nearest whole number of frames, so that a quotient just under an integer does
  // not lose a frame. 0.3 s gives 18 frames, and 0 s gives none.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

  // The player gets a 3D sphere and a 2D circle of the same radius, so both kinds of physics can
  // meet it. The body is kinematic because the tests place it by hand.
  GameObject& Player(const std::string& name, const glm::vec3& at, float radius = 0.5f) {
    GameObject& go = rt.CreateObject(name);
    go.layer = kPlayer;
    go.transform().SetLocalPosition(at);
    go.AddComponent<SphereCollider>()->SetRadius(radius);
    go.AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    go.AddComponent<CircleCollider2D>()->radius = radius;
    return go;
  }
  // The size is the full extent, centred on the position: a box at z = 1.5 with depth 0.2 has its
  // near face at 1.4.
  GameObject& Box(const glm::vec3& at, const glm::vec3& size, int layer) {
    GameObject& go = rt.CreateObject("Box");
    go.layer = layer;
    go.transform().SetLocalPosition(at);
    go.AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  // Builds a guard and leaves it inactive, so a test can change settings, add a shooter or add
  // listeners before anything is enabled. The caller must activate it. The yaw turns about y for
  // the XZ plane and about z for the XY plane.
  FOVMechanic& Sensor(const glm::vec3& at, float yaw, FovViewPlane plane, GameObject** out = nullptr) {
    GameObject& go = rt.CreateObject("Guard");
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalRotation(plane == FovViewPlane::XZ ? math::Euler({0, yaw, 0}) : math::Euler({0, 0, yaw}));
    go.SetActive(false);
    auto* s = go.AddComponent<FOVMechanic>();
    // A mask holds one bit per layer, so the layer number has to be shifted into place and not
    // assigned directly.
    s->obstacleMask = LayerMask{1u << kObstacle};
    s->playerMask = LayerMask{1u << kPlayer};
    s->viewPlane = plane;
    if (out) *out = &go;
    return *s;
  }
  // Needs the sensor's drawing to exist, so the tests call it after activating the guard and
  // running a frame.
  static FOVGraphic& Graphic(FOVMechanic& s) { return *s.drawing()->GetComponent<FOVGraphic>(); }
  int Bullets() { return static_cast<int>(rt.FindObjectsOfType<BulletMechanic>().size()); }
  // Compares whole lines, so a message that merely contains the text is not counted.
  std::size_t LogCount(const std::string& text) const {
    auto lines = log.Lines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
  }

  // Members are initialised in the order they are declared. This one has to stay above rt, whose
  // constructor receives the loaded content.
  bool typesReady = SetUpTypes();  // before the content is loaded
  Runtime rt{RuntimeConfig{}, KitContent()};
  // Declared after rt, so it records nothing logged while the runtime is being built, and it is
  // destroyed before the runtime.
  test::LogCapture log;
};

// Joining the fixture with World lets the test bodies call Frames, Player or Sensor directly.
// Tests with several cases leave this world idle and build their own named k.
struct Kits : ::testing::Test, World {};

// ---- the fan ------------------------------------------------------------------------------------

TEST(FovFan, CountAndStepRoundHalvesToEven) {
  struct Case {
    float viewAngle, meshRes;
    int count;
    float step;
  } cases[] = {
      {135.0f, 2.0f, 270, 0.5f},  // the defaults
      {90.0f, 1.0f, 90, 1.0f},
      {1.25f, 2.0f, 2, 0.625f},   // 2.5 rounds down to even
      {1.75f, 2.0f, 4, 0.4375f},  // 3.5 rounds up to even
      {0.0f, 2.0f, 0, 0.0f},      // no rays, no division by zero
      // Huge resolutions set by code: a bounded fan, never an overflowing cast.
      {360.0f, 3e6f, fov::kMaxFanRays, 0.05f},
      {135.0f, 3e37f, fov::kMaxFanRays, 135.0f / fov::kMaxFanRays},
  };
  // The step is the view angle divided by the rounded count, so the fan keeps its width: 1.25 / 2
  // = 0.625 and 1.75 / 4 = 0.4375. In the last row 135 × 3e37 is more than a float can hold, so
  // the count must be bounded before it becomes an int.
  for (const Case& c : cases) {
    const fov::Fan f = fov::FanFor(c.viewAngle, c.meshRes);
    EXPECT_EQ(f.stepCount, c.count) << c.viewAngle << " x " << c.meshRes;
    EXPECT_FLOAT_EQ(f.step, c.step) << c.viewAngle << " x " << c.meshRes;
  }
}

TEST(RoundToInt, HalvesGoToEvenAndTheIntRangeSaturates) {
  // 2147483520 is the largest float below 2^31 and comes through unchanged, while 2^31 itself
  // saturates. The lowest int is written as a subtraction because 2147483648 does not fit an int
  // literal.
  const struct {
    float v;
    int out;
  } cases[] = {
      {10.5f, 10}, {11.5f, 12}, {-2.5f, -2}, {2147483520.0f, 2147483520},
      {2147483648.0f, 2147483647}, {3e38f, 2147483647}, {-3e38f, -2147483647 - 1},
      {-std::numeric_limits<float>::infinity(), -2147483647 - 1}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(math::RoundToInt(c.v), c.out) << c.v;
}

TEST_F(Kits, DefaultFanHas270RaysHalfADegreeApartLastOneStepShort) {
  // The sensor stands away from the origin and is turned by 30°, so a fan that ignored its
  // position or rotation would fail the checks below.
  FOVMechanic& s = Sensor({1, 0, 2}, 30.0f, FovViewPlane::XZ);
  s.gameObject().SetActive(true);
  Frames();
  FOVGraphic& g = Graphic(s);
  ASSERT_EQ(g.stepCount, 270);
  ASSERT_EQ(g.viewVertex.size(), 270u);
  // The ray ends are world positions, so the sensor drawing's own position is subtracted to get
  // directions.
  const glm::vec3 origin = g.transform().position();
  for (int i : {0, 1, 135, 269}) {
    const glm::vec3 d = g.viewVertex[static_cast<std::size_t>(i)] - origin;
    EXPECT_NEAR(glm::length(d), 5.0f, 1e-4f) << i;
    // In the XZ plane the yaw counts from +z toward +x, hence atan2(x, z). The fan starts half of
    // 135° to the left of 30°: ray 0 is at −37.5°, ray 135 at 30° and ray 269 at 97°, half a
    // degree before the edge.
    EXPECT_NEAR(std::atan2(d.x, d.z) * math::kRad2Deg, 30.0f - 67.5f + 0.5f * i, 1e-3f) << i;
    EXPECT_NEAR(d.y, 0.0f, 1e-5f);
  }
  // The view mesh: the centre and one vertex a ray, fanned (i + 2, i + 1, 0).
  const Mesh& m = *g.mesh();
  EXPECT_EQ(m.vertexCount(), 271);
  // 270 rays have 269 gaps between neighbours, with one triangle for each gap and none to close
  // the fan.
  ASSERT_EQ(m.triangles().size(), 269u * 3u);
  EXPECT_EQ(m.triangles()[0], 2);
  EXPECT_EQ(m.triangles()[1], 1);
  EXPECT_EQ(m.triangles()[2], 0);
  // The mesh is in local space, so its centre vertex is the origin although the sensor stands
  // elsewhere.
  EXPECT_EQ(m.vertices()[0], glm::vec3(0.0f));
  // A mirrored sensor turns the whole fan backwards.
  s.transform().EditLocalScale().x = -1.0f;
  Frames();
  // Ray 135 is the middle one and pointed along 30° before the mirroring, so it now has to point
  // along −150°.
  const glm::vec3 back = g.viewVertex[135] - g.transform().position();
  EXPECT_NEAR(std::atan2(back.x, back.z) * math::kRad2Deg, 30.0f - 180.0f, 1e-3f);
}

TEST_F(Kits, PlayerBehindAnObstacleIsNotSpottedAndRaysPassThroughUnlessTheyBlock) {
  struct Case {
    bool obstacle, playerBlockView, spotted;
    float centreRay;  // length of the ray straight ahead
  } cases[] = {
      {false, false, true, 5.0f},
      {false, true, true, 2.5f},
      {true, false, false, 1.4f},
      {true, true, false, 1.4f},
  };
  // The expected lengths come from the first surface that ends the ray: 5 is the full range, 2.5
  // is the player at 3 less its radius 0.5, and 1.4 is the near face of the box. The box ends the
  // ray in both modes, and the player only when it blocks the view.
  for (const Case& c : cases) {
    World k;
    GameObject& player = k.Player("Player", {0, 0, 3});
    if (c.obstacle) k.Box({0, 0, 1.5f}, {2, 2, 0.2f}, kObstacle);
    FOVMechanic& s = k.Sensor({0, 0, 0}, 0.0f, FovViewPlane::XZ);
    s.playerBlockView = c.playerBlockView;
    s.gameObject().SetActive(true);
    k.Frames();
    EXPECT_EQ(s.spottedPlayer.get() == &player, c.spotted) << c.obstacle << c.playerBlockView;
    // The sensor is at the origin, so the length of the ray's end position is the length of the
    // ray.
    EXPECT_NEAR(glm::length(Graphic(s).viewVertex[135]), c.centreRay, 1e-3f) << c.obstacle << c.playerBlockView;
  }
}

TEST_F(Kits, LastPlayerOfTheSweepWinsWhateverTheCreationOrder) {
  // Both creation orders must give the same player, which shows that the result depends on the
  // sweep and not on the order in which objects were made.
  for (bool rightFirst : {false, true}) {
    World k;
    GameObject* right = nullptr;
    GameObject* left = nullptr;
    if (rightFirst) right = &k.Player("Right", {2, 0, 3});
    left = &k.Player("Left", {-2, 0, 3});
    if (!rightFirst) right = &k.Player("Right", {2, 0, 3});
    FOVMechanic& s = k.Sensor({0, 0, 0}, 0.0f, FovViewPlane::XZ);
    s.gameObject().SetActive(true);
    k.Frames();
    // The sweep runs from −67.5° (the −x side) to +67°: the right-hand player is hit last.
    EXPECT_EQ(s.spottedPlayer.get(), right) << rightFirst;
    // With only the left one in view, it is spotted.
    right->SetActive(false);
    // One frame is enough for the sensor to drop the player that went inactive and take the other.
    k.Frames();
    EXPECT_EQ(s.spottedPlayer.get(), left) << rightFirst;
  }
}

TEST_F(Kits, YardFanTurnsAboutZAlongTheRightAxisSweepingLeftToRight) {
  GameObject& left = Player("Left", {-2, 3, 0});
  GameObject& right = Player("Right", {2, 3, 0});
  FOVMechanic& s = Sensor({0, 0, 0}, 90.0f, FovViewPlane::XY);  // facing +y
  s.gameObject().SetActive(true);
  Frames();
  const FOVGraphic& g = Graphic(s);
  ASSERT_EQ(g.viewVertex.size(), 270u);
  auto angleOf = [&](int i) {
    // In this plane the angle is measured from +x toward +y and the sweep runs downward: 157.5°
    // for the first ray, 90° for the middle and 23° for the last.
    const glm::vec3 d = g.viewVertex[static_cast<std::size_t>(i)] - g.transform().position();
    EXPECT_NEAR(d.z, 0.0f, 1e-5f);
    return std::atan2(d.y, d.x) * math::kRad2Deg;
  };
  EXPECT_NEAR(angleOf(0), 90.0f + 67.5f, 1e-3f);    // the left edge first
  EXPECT_NEAR(angleOf(135), 90.0f, 1e-3f);          // the centre along the right axis
  EXPECT_NEAR(angleOf(269), 90.0f - 67.0f, 1e-3f);  // one step short of the right edge
  // Seen from the guard, the left player is at about 123.7° and the right one at about 56.3°. The
  // falling sweep meets the right one later, and the last hit is kept.
  EXPECT_EQ(s.spottedPlayer.get(), &right);
  (void)left;
}

TEST_F(Kits, ShooterDestroyedBeforeItsSensorLeavesTheCallbacks) {
  GameObject& player = Player("Player", {3, 0, 0});
  GameObject* guard = nullptr;
  FOVMechanic& s = Sensor({0, 0, 0}, 0.0f, FovViewPlane::XY, &guard);
  auto* shooter = guard->AddComponent<ShootingMechanic>();
  guard->SetActive(true);
  // Activating the guard has subscribed the shooter, so this one entry is the one that must
  // disappear with it.
  EXPECT_EQ(s.OnSpottedPlayer.size(), 1u);
  rt.Destroy(*shooter);
  Frames();
  EXPECT_EQ(s.OnSpottedPlayer.size(), 0u);
  // Spot changes after it has gone call nothing stale.
  player.transform().SetLocalPosition({0, -20, 0});
  // Moving the player away and back makes the spotted player change twice, and each change runs
  // the callback list that the shooter has left.
  Frames();
  player.transform().SetLocalPosition({3, 0, 0});
  Frames();
  EXPECT_EQ(s.spottedPlayer.get(), &player);
}

TEST_F(Kits, LosingThePlayerClearsItCallsBackExitsNextStepAndIdlesTheShooter) {
  GameObject& player = Player("Player", {3, 0, 0});
  GameObject* guard = nullptr;
  FOVMechanic& s = Sensor({0, 0, 0}, 0.0f, FovViewPlane::XY, &guard);
  auto* shooter = guard->AddComponent<ShootingMechanic>();
  // With following and facing off the guard stays where it is, so the later check of its position
  // can ask for exactly zero and the view does not turn.
  shooter->followPlayer = false;
  shooter->facePlayer = false;
  Counter callbacks, enter, stay, exit;
  // Two channels are compared. OnSpottedPlayer runs when the drawing finds or loses a player,
  // while enter, stay and exit come from the sensor's own step and so lag one frame behind.
  s.OnSpottedPlayer.Add(&callbacks, &Counter::Hit);
  s.OnSpottedEnter.AddListener(&enter, [&] { enter.Hit(); });
  s.OnSpottedStay.AddListener(&stay, [&] { stay.Hit(); });
  s.OnSpottedExit.AddListener(&exit, [&] { exit.Hit(); });
  guard->SetActive(true);

  Frames();  // the drawing spots; the sensor step of this frame ran before it
  EXPECT_EQ(s.spottedPlayer.get(), &player);
  EXPECT_EQ(shooter->player.get(), &player);
  EXPECT_EQ(callbacks.n, 1);
  EXPECT_EQ(enter.n, 0);
  Frames();
  // The sensor step now sees the player found by the previous frame's drawing, and raises enter
  // and the first stay in the same frame.
  EXPECT_EQ(enter.n, 1);
  EXPECT_EQ(stay.n, 1);

  player.transform().SetLocalPosition({0, -20, 0});
  Frames();  // stays once more, then loses the player in the drawing step
  EXPECT_EQ(stay.n, 2);
  EXPECT_EQ(s.spottedPlayer.get(), nullptr);
  // Losing the player counts as a change too: one call for finding it and one for losing it.
  EXPECT_EQ(callbacks.n, 2);
  EXPECT_EQ(exit.n, 0);
  EXPECT_EQ(shooter->player.get(), nullptr);
  Frames();
  EXPECT_EQ(exit.n, 1);
  EXPECT_FALSE(s.previousSpotted);

  // Idle: no shot ever, no move.
  Seconds(2.0);
  EXPECT_EQ(Bullets(), 0);
  EXPECT_EQ(guard->transform().position(), glm::vec3(0.0f));
  // Neither count has grown over the two seconds, so an empty view is reported once and not on
  // every frame.
  EXPECT_EQ(callbacks.n, 2);
  EXPECT_EQ(exit.n, 1);
  // The view went back to the patrol colour.
  EXPECT_EQ(s.material->color, s.patrolColor);
}

// ---- the shooter --------------------------------------------------------------------------------

TEST_F(Kits, FirstShotAfterTheDelayOrAtOnceWithShootAtSight) {
  for (bool atSight : {false, true}) {
    World k;
    GameObject& player = k.Player("Player", {3, 0, 0});
    GameObject* guard = nullptr;
    k.Sensor({0, 0, 0}, 0.0f, FovViewPlane::XY, &guard);
    auto* shooter = guard->AddComponent<ShootingMechanic>();
    shooter->followPlayer = false;
    shooter->facePlayer = false;
    shooter->shootAtSight = atSight;
    shooter->shootDelay = 1.0f;
    guard->SetActive(true);
    k.Frames();  // spotted at the end of frame 0
    // −1 means that no bullet has been seen. The limit of 120 frames, or 2 s, makes a missing shot
    // fail the check below instead of looping forever.
    double first = -1.0;
    for (int f = 0; f < 120 && first < 0; ++f) {
      k.Frames();
      // The clock has already moved past the frame that fired, so one frame is taken off to get
      // the time at which it ran.
      if (k.Bullets() > 0) first = k.rt.clock().time - kFrame;
    }
    // The player is spotted at the end of frame 0, so the earliest shot falls in frame 1, at 1/60
    // s. The delayed shot is allowed two frames around 1 s.
    if (atSight) EXPECT_NEAR(first, kFrame, 1e-6);
    else EXPECT_NEAR(first, 1.0, 2 * kFrame);
    // The bullet's up axis points at the player.
    BulletMechanic* b = k.rt.FindObjectOfType<BulletMechanic>();
    ASSERT_NE(b, nullptr);
    // The player is straight along +x, so the bullet's up axis should be (1, 0, 0).
    const glm::vec3 up = b->transform().up();
    EXPECT_NEAR(up.x, 1.0f, 1e-4f);
    EXPECT_NEAR(up.y, 0.0f, 1e-4f);
    (void)player;
  }
}

TEST_F(Kits, BulletHitsThePlayerOrTimesOut) {
  for (bool dodge : {false, true}) {
    World k;
    GameObject& player = k.Player("Player", {3, 0, 0});
    GameObject* guard = nullptr;
    k.Sensor({0, 0, 0}, 0.0f, FovViewPlane::XY, &guard);
    auto* shooter = guard->AddComponent<ShootingMechanic>();
    shooter->followPlayer = false;
    shooter->facePlayer = false;
    shooter->shootAtSight = true;
    // The long delay leaves the shot fired on sight as the only one, so the bullet counts below
    // speak of that bullet alone.
    shooter->shootDelay = 100.0f;
    guard->SetActive(true);
    // The first frame spots the player and the second fires.
    k.Frames(2);
    ASSERT_EQ(k.Bullets(), 1);
    Counter hits;
    k.rt.FindObjectOfType<BulletMechanic>()->OnHit.AddListener(&hits, [&] { hits.Hit(); });
    // The player leaves after the shot, so the bullet flies on without meeting anything and has to
    // end by its lifetime.
    if (dodge) player.transform().SetLocalPosition({0, -20, 0});
    k.Seconds(1.0);
    EXPECT_EQ(hits.n, dodge ? 0 : 1);
    // A hit removes the bullet, while a miss leaves it flying after one second.
    EXPECT_EQ(k.Bullets(), dodge ? 1 : 0);
    if (dodge) {
      // 1.0 + 3.9 = 4.9 s of flight is just short of the 5 s lifetime, and the further 0.2 s
      // brings it to 5.1.
      k.Seconds(3.9);  // still flying just before its 5 s
      EXPECT_EQ(k.Bullets(), 1);
      k.Seconds(0.2);
      EXPECT_EQ(k.Bullets(), 0);
    }
  }
}

TEST_F(Kits, ShooterFollowsKeepsAwayAndFaces) {
  struct Case {
    bool follow, stay;
    glm::vec3 player;
    float seconds;
    glm::vec3 expected;  // guard position
  } cases[] = {
      {true, false, {2, 0, 0}, 0.3f, {0.9f, 0, 0}},      // follows at 3 units/s
      {false, true, {2, 0, 0}, 0.2f, {-0.6f, 0, 0}},     // backs away while closer than 3
      {false, true, {2, 0, 0}, 2.0f, {-1.0f, 0, 0}},     // and stops at 3
      {false, false, {2, 0, 0}, 1.0f, {0, 0, 0}},        // neither: stands
  };
  // At 3 units a second 0.3 s of following covers 0.9, and 0.2 s of backing away covers 0.6. From
  // a distance of 2 the guard needs one more unit to reach 3, so it rests at −1 however long it
  // runs.
  for (const Case& c : cases) {
    World k;
    k.Player("Player", c.player, 0.2f);
    GameObject* guard = nullptr;
    k.Sensor({0, 0, 0}, 0.0f, FovViewPlane::XY, &guard);
    auto* shooter = guard->AddComponent<ShootingMechanic>();
    shooter->followPlayer = c.follow;
    shooter->stayAtDistance = c.stay;
    shooter->facePlayer = false;
    shooter->shootDelay = 100.0f;
    guard->SetActive(true);
    // This frame only spots the player, so the timed movement starts with the next one.
    k.Frames();
    k.Seconds(c.seconds);
    const glm::vec3 at = guard->transform().position();
    // One frame of movement is 3 / 60 = 0.05, so the tolerance forgives a single frame of
    // difference.
    EXPECT_NEAR(at.x, c.expected.x, 0.06f) << c.follow << c.stay << c.seconds;
    EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
  }
  // Facing: the right axis turns toward the player (45° here).
  World k;
  k.Player("Player", {2, 2, 0}, 0.2f);
  GameObject* guard = nullptr;
  k.Sensor({0, 0, 0}, 0.0f, FovViewPlane::XY, &guard);
  auto* shooter = guard->AddComponent<ShootingMechanic>();
  shooter->followPlayer = false;
  shooter->shootDelay = 100.0f;
  guard->SetActive(true);
  // The turn takes time, so the guard gets a full second to settle. GetAngle, by contrast, is
  // compared with the exact direction to the player.
  k.Seconds(1.0);
  EXPECT_NEAR(guard->transform().eulerAngles().z, 45.0f, 0.1f);
  EXPECT_NEAR(shooter->GetAngle(), 45.0f, 1e-3f);
}

// ---- the movers ---------------------------------------------------------------------------------

TEST_F(Kits, PlayerTurnsOnlyWhenTheCursorIsMoreThanHalfAUnitAway) {
  GameObject& camGo = rt.CreateObject("Camera");
  // The controller is not handed a camera, and this tag marks the one to be taken as the main
  // camera.
  camGo.tag = Camera::kMainCameraTag;
  camGo.transform().SetLocalPosition({0, 0, -10});
  auto* cam = camGo.AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5.0f;
  GameObject& go = rt.CreateObject("Player");
  go.AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  auto* pc = go.AddComponent<PlayerController>();
  Frames();

  struct Case {
    glm::vec3 cursor;  // world
    bool turns;
  } cases[] = {{{0.3f, 0.3f, 0}, false}, {{0, 0, 0}, false}, {{2, 2, 0}, true}};
  // The distance decides: (0.3, 0.3) is about 0.42 from the player and lies in the dead zone, as
  // does its own position, while (2, 2) is about 2.83 away.
  for (const Case& c : cases) {
    // Rotation and angle are both reset, so a turn made in one case cannot pass for a result of
    // the next.
    go.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    pc->angle = 0.0f;
    const glm::vec3 screen = cam->WorldToScreenPoint(c.cursor);
    // The cases give the cursor in world units, but the input takes screen pixels, so the camera
    // converts it.
    Input::Current().QueueMouseMove(glm::vec2(screen));
    Seconds(1.0);
    if (c.turns) {
      EXPECT_NEAR(pc->angle, 45.0f, 0.01f);
      EXPECT_NEAR(go.transform().eulerAngles().z, 45.0f, 0.5f);
      EXPECT_NEAR(pc->mousePosition.x, 2.0f, 0.01f);
    } else {
      EXPECT_EQ(pc->angle, 0.0f) << c.cursor.x;
      EXPECT_NEAR(go.transform().eulerAngles().z, 0.0f, 1e-3f) << c.cursor.x;
    }
  }
  // The arrows move it at 5 units/s.
  Input::Current().QueueAxis("Horizontal", 1.0f);
  Seconds(1.0);
  // 5 units a second for one second gives 5, with a little under two frames of movement as
  // tolerance.
  EXPECT_NEAR(go.transform().position().x, 5.0f, 0.15f);
}

TEST_F(Kits, PatrolBacktracksLoopsOrStops) {
  struct Case {
    bool backtrack, loop;
    std::vector<int> indices;  // the first index changes seen
    bool stopsAtEnd;
  } cases[] = {
      {true, false, {0, 1, 2, 1, 0, 1}, false},
      {false, true, {0, 1, 2, 0, 1, 2}, false},
      {true, true, {0, 1, 2, 0, 1, 2}, false},  // loop wins
      {false, false, {0, 1, 2}, true},
  };
  for (const Case& c : cases) {
    World k;
    std::vector<Ref<Transform>> points;
    for (float x : {1.0f, 2.0f, 3.0f}) {
      GameObject& p = k.rt.CreateObject("Point");
      p.transform().SetLocalPosition({x, 0, 0});
      points.emplace_back(&p.transform());
    }
    GameObject& go = k.rt.CreateObject("Patroller");
    auto* e = go.AddComponent<EyeRays>();
    e->backtrack = c.backtrack;
    e->loop = c.loop;
    // The points are set before the first frame runs, so the patroller has its route when it
    // starts.
    e->patrolPoints = points;
    std::vector<int> seen;
    // Stops one entry after the expected list, or after 8 s. The case that stops at the end never
    // gets that extra entry, so it uses the whole time and has surely reached its last point.
    for (int f = 0; f < 60 * 8 && seen.size() < c.indices.size() + 1; ++f) {
      k.Frames();
      // Records the index when it changes, and only while there is a next point, so the halt at
      // the end of the route adds nothing to the list.
      if (e->nextPatrolPoint && (seen.empty() || seen.back() != e->index)) seen.push_back(e->index);
    }
    // Without the min a list that is too short would be padded with zeros, and a padded 0 could
    // pass for a visited point.
    seen.resize(std::min(seen.size(), c.indices.size()));
    EXPECT_EQ(seen, c.indices) << c.backtrack << c.loop;
    if (c.stopsAtEnd) {
      EXPECT_FALSE(e->nextPatrolPoint);
      EXPECT_NEAR(go.transform().position().x, 3.0f, 1e-5f);
    }
  }
  // Without a point it stands still.
  World k;
  GameObject& go = k.rt.CreateObject("Still");
  go.transform().SetLocalPosition({1, 1, 0});
  go.AddComponent<EyeRays>();
  k.Seconds(1.0);
  EXPECT_EQ(go.transform().position(), glm::vec3(1, 1, 0));
}

// ---- the charged throw --------------------------------------------------------------------------

struct Throw : Kits {
  // The thrower stays inactive until its line and ball are assigned, since enabling it earlier
  // would start it without them. The last frame lets it start before a test sends input.
  Throw() {
    GameObject& b = rt.CreateObject("Ball");
    b.transform().SetLocalPosition({0, 1, 0});
    ball = b.AddComponent<Rigidbody>();
    // Without gravity the ball keeps its launch velocity, so the tests can compare it directly
    // after the throw.
    ball->useGravity = false;
    b.AddComponent<SphereCollider>();
    GameObject& t = rt.CreateObject("Thrower");
    t.SetActive(false);
    line = t.AddComponent<LineRenderer>();
    pc = t.AddComponent<ProjectileCharacter>();
    pc->aimLine = line;
    pc->referenceObject = &b;
    t.SetActive(true);
    Frames();
  }
  // Press at `from`, hold `seconds` at `to`, release there.
  void Press(glm::vec2 from, glm::vec2 to, double seconds) {
    // Press and release get separate frames, because both in one frame would not show the button
    // as held. With 0 seconds there is no frame between them, which makes the shortest tap.
    Input::Current().QueueMouseButton(0, true, from);
    Frames();
    if (to != from) Input::Current().QueueMouseMove(to);
    Seconds(seconds);
    Input::Current().QueueMouseButton(0, false, to);
    Frames();
  }
  Rigidbody* ball = nullptr;
  LineRenderer* line = nullptr;
  ProjectileCharacter* pc = nullptr;
};

TEST_F(Throw, FullChargeTapAndDrag) {
  // The throw rises at 45°, so cos 45° splits the speed between height and ground, and the 30°
  // turn splits the ground part between x and z: at speed 20 about 7.07 across, 14.14 up and 12.25
  // forward.
  const float c45 = std::cos(45.0f * math::kDeg2Rad);
  const float s30 = 0.5f, c30 = std::cos(30.0f * math::kDeg2Rad);
  struct Case {
    glm::vec2 to;
    double hold;
    glm::vec3 velocity;
  } cases[] = {
      {{500, 500}, 2.5, {0, 20 * c45, 20 * c45}},                 // full charge: ≈ (0, 14.1, 14.1)
      {{530, 500}, 2.5, {20 * c45 * s30, 20 * c45, 20 * c45 * c30}},  // 30 px right: 30° right
      {{600, 500}, 2.5, {20 * c45 * s30, 20 * c45, 20 * c45 * c30}},  // more drag turns no further
      {{470, 500}, 2.5, {-20 * c45 * s30, 20 * c45, 20 * c45 * c30}}, // 30 px left
      {{500, 800}, 2.5, {0, 20 * c45, 20 * c45}},                 // vertical drag changes nothing
  };
  // Charging from 5 to 20 at 7.5 a second takes 2 s. The cases hold for 2.5 s, which would reach
  // 23.75 without the cap.
  EXPECT_FLOAT_EQ(pc->chargeSpeed, 7.5f);
  for (const Case& c : cases) {
    Press({500, 500}, c.to, c.hold);
    EXPECT_NEAR(ball->velocity.x, c.velocity.x, 1e-3f) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(ball->velocity.y, c.velocity.y, 1e-3f) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(ball->velocity.z, c.velocity.z, 1e-3f) << c.to.x << "," << c.to.y;
    EXPECT_FALSE(pc->isAiming);
    // The release also clears the preview line, so no aim is left on show after the throw.
    EXPECT_EQ(line->positionCount(), 0);
    Frames();
  }
}

TEST_F(Throw, TapThrowsAtTheMinimumAimedInTheReleaseFrame) {
  Press({500, 500}, {500, 500}, 0.0);
  // The release frame aims with the charge so far (none), then charges once, then throws.
  EXPECT_NEAR(glm::length(ball->velocity), 5.0f, 1e-4f);
  // One frame of charging gives 5 + 7.5 / 60 = 5.125. The ball left at 5 because it was aimed
  // before that charge was added.
  EXPECT_NEAR(pc->currentLaunchForce, 5.0f + 7.5f * static_cast<float>(kFrame), 1e-4f);
}

TEST_F(Throw, PreviewFollowsGravityFromTheBall) {
  Input::Current().QueueMouseButton(0, true, {500, 500});
  Frames(2);
  ASSERT_TRUE(pc->isAiming);
  ASSERT_EQ(line->positionCount(), 30);
  const glm::vec3 v = pc->launchDirection;
  // The preview starts at the ball, which the fixture put at height 1.
  EXPECT_EQ(line->GetPosition(0), glm::vec3(0, 1, 0));
  const glm::vec3 p10 = line->GetPosition(10);  // t = 1 s
  EXPECT_NEAR(p10.x, v.x, 1e-4f);
  // Points are 0.1 s apart, so point 10 is at 1 s: the start height 1, plus v.y, less half of
  // 9.81. The preview counts gravity although the ball's own is switched off here.
  EXPECT_NEAR(p10.y, 1.0f + v.y - 0.5f * 9.81f, 1e-3f);
  EXPECT_NEAR(p10.z, v.z, 1e-4f);
  EXPECT_NEAR(line->startWidth, 0.1f, 1e-6f);
}

// ---- the drawn path -----------------------------------------------------------------------------

struct Path : Kits {
  Path() {
    GameObject& camGo = rt.CreateObject("Camera");
    // The camera stands 10 above the floor and looks straight down. The floor box is 0.2 thick and
    // centred at −0.1, so its top is at y = 0 and points drawn on it have that height.
    camGo.transform().SetLocalPosition({0, 10, 0});
    camGo.transform().SetLocalRotation(math::Euler({90, 0, 0}));
    cam = camGo.AddComponent<Camera>();
    Box({0, -0.1f, 0}, {20, 0.2f, 20}, kFloor);
    GameObject& d = rt.CreateObject("Drawer");
    drawer = d.AddComponent<PatchCreator>();
    drawer->mainCamera = cam;
    drawer->lineRenderer = d.AddComponent<LineRenderer>();
    GameObject& m = rt.CreateObject("Runner");
    mover = m.AddComponent<ObjectMover>();
    mover->pathCreator = drawer;
  }
  // Lets the strokes be written as places on the floor and turns them into the pixels that the
  // pointer input takes.
  glm::vec2 Screen(const glm::vec3& world) const { return glm::vec2(cam->WorldToScreenPoint(world)); }
  Camera* cam = nullptr;
  PatchCreator* drawer = nullptr;
  ObjectMover* mover = nullptr;
};

TEST_F(Path, StillPointerAddsNothingAndCloseMovesAreSkipped) {
  Input::Current().QueueMouseButton(0, true, Screen({0, 0, 0}));
  // Ten frames with the button held and no movement must leave the point of the press as the only
  // one.
  Frames(10);
  EXPECT_EQ(drawer->points.size(), 1u);
  // 0.05 from the last point is closer than the path's spacing and is skipped. The next move, to
  // 0.5, is far enough to add a point.
  Input::Current().QueueMouseMove(Screen({0.05f, 0, 0}));
  Frames();
  EXPECT_EQ(drawer->points.size(), 1u);
  Input::Current().QueueMouseMove(Screen({0.5f, 0, 0}));
  Frames();
  ASSERT_EQ(drawer->points.size(), 2u);
  EXPECT_NEAR(drawer->points[1].x, 0.5f, 1e-3f);
  EXPECT_EQ(drawer->lineRenderer->positionCount(), 2);
  // Held: the mover waits.
  EXPECT_FALSE(mover->isMoving);
  // This line is logged when a run starts, so a count of 0 shows that none began while the button
  // was held.
  EXPECT_EQ(LogCount("Object is moving---"), 0u);
}

TEST_F(Path, StrokeOffEveryColliderLeavesAnEmptyPathAndNoRun) {
  cam->transform().SetLocalRotation(math::Euler({-90, 0, 0}));  // looking at the sky
  // Nothing lies in view, so these pixels are arbitrary. They only have to differ, to make a
  // stroke and not a still press.
  Input::Current().QueueMouseButton(0, true, {540, 960});
  Frames(3);
  Input::Current().QueueMouseMove({700, 1200});
  Frames(3);
  Input::Current().QueueMouseButton(0, false, {700, 1200});
  // Five frames leave ample time for a run to start, as the mover needs only the frame after the
  // release when there is a path.
  Frames(5);
  EXPECT_TRUE(drawer->points.empty());
  EXPECT_FALSE(mover->isMoving);
  EXPECT_EQ(LogCount("Object is moving---"), 0u);
}

TEST_F(Path, RunsThePathAndRestartsFromTheFirstPoint) {
  // Each pointer position gets its own frame, so each is sampled as a point. The path is an L of
  // two sides of 1 unit, 2 in all.
  Input::Current().QueueMouseButton(0, true, Screen({0, 0, 0}));
  Frames();
  Input::Current().QueueMouseMove(Screen({1, 0, 0}));
  Frames();
  Input::Current().QueueMouseMove(Screen({1, 0, 1}));
  Frames();
  ASSERT_EQ(drawer->points.size(), 3u);
  Input::Current().QueueMouseButton(0, false, Screen({1, 0, 1}));
  Frames();  // released: no run yet in the release frame (the button is no longer held)
  Frames();
  EXPECT_TRUE(mover->isMoving);
  EXPECT_EQ(LogCount("Object is moving---"), 1u);
  // 2 units at 5 units/s: the end comes after about 0.4 s.
  int frames = 0;
  // The bound of 120 frames ends the loop when the mover does not arrive, and the time check then
  // fails.
  while (LogCount("Object reached the end of the path") == 0 && frames < 120) {
    Frames();
    ++frames;
  }
  EXPECT_NEAR(frames * kFrame, 0.4, 0.1);
  // The comparison is exact because the mover ends on the last point itself and does not stop
  // short of it or run past.
  EXPECT_EQ(mover->transform().position(), drawer->points[2]);
  EXPECT_FALSE(mover->isMoving);
  // The next frame starts the same path again from its first point (one frame's step along it).
  Frames();
  EXPECT_EQ(LogCount("Object is moving---"), 2u);
  // One step is 5 / 60 = 0.083 and lies on the first side, so it equals the straight distance from
  // the first point. The run starts again without changing the drawn points.
  EXPECT_NEAR(glm::distance(mover->transform().position(), drawer->points[0]), 5.0f * kFrame, 1e-3f);
  EXPECT_EQ(drawer->points.size(), 3u);
}

// ---- walking to the boy -------------------------------------------------------------------------

TEST_F(Kits, MoveTowardsBoyStopsWithinATenthAndTurnsLeftOnce) {
  GameObject& boy = rt.CreateObject("Boy");
  boy.transform().SetLocalPosition({1, 0, 0});
  GameObject& girl = rt.CreateObject("Girl");
  auto* anim = girl.AddComponent<Animator>();
  // TurnLeft does not loop and lasts 0.5 s, so its normalized time can pass 1 only if it plays on
  // without being started again.
  anim->SetController(AnimatorController::FromJson(nlohmann::json::parse(R"({
      "defaultState": "Idle",
      "states": [{"name": "Idle", "duration": 1, "loop": true}, {"name": "Walk", "duration": 1, "loop": true},
                 {"name": "TurnLeft", "duration": 0.5}]})"),
                                                   "Girl", "test"));
  auto* m = girl.AddComponent<MoveTowardsBoy>();
  m->target = &boy.transform();
  m->Girl = anim;
  m->speed = 0.5f;
  // Half a second without the button shows that having a target and a speed is not enough to set
  // the girl walking.
  Seconds(0.5);
  EXPECT_EQ(girl.transform().position(), glm::vec3(0.0f));  // no button yet
  m->OnMoveButtonPressed();
  Frames();
  EXPECT_EQ(anim->GetCurrentStateName(), "Walk");
  // At 0.5 units a second the 0.9 units to the stopping distance take 1.8 s. The remaining 1.2 s
  // is more than twice the length of TurnLeft, so a restart would show up below.
  Seconds(3.0);
  const float d = glm::distance(girl.transform().position(), boy.transform().position());
  EXPECT_LT(d, 0.1f);
  // One frame moves her 0.5 / 60 = 0.0083, so the first position inside 0.1 is still at least
  // 0.0917 away from the boy.
  EXPECT_GT(d, 0.09f);
  EXPECT_FALSE(m->shouldMove);
  EXPECT_EQ(anim->GetCurrentStateName(), "TurnLeft");
  EXPECT_GT(anim->GetNormalizedTime(), 1.0f);  // played once and not restarted since
  EXPECT_EQ(LogCount("Reached"), 1u);
}

}  // namespace
}  // namespace vh
