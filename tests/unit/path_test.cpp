// Waypoint paths (length, units, Catmull-Rom through the waypoints), the dolly cart (moving in the
// update pass, clamping and wrapping) and the path follower (start, pause, resume, ends).
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/path/dolly_cart.h"
#include "platform/path/path_follower.h"
#include "platform/path/path_types.h"

#include "../support/expect_near.h"

namespace vh {
namespace {

using test::ExpectNear;

// Each test gets a fresh fixture and so its own Runtime. The member rt is constructed before SetUp
// registers the path types, and objects are added only in the test bodies. Tests move things in
// two ways: through rt.Step, which runs the whole frame, or by calling a component's Move or
// Advance directly, which touches that component alone.
class PathTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterPathTypes(); }
  // An L: 10 along x, then 10 along z; 20 long open, 20 + 10·√2 looped.
  WaypointPath& LPath(bool looped, PathInterpolation interpolation = PathInterpolation::Linear) {
    // Every call makes a new Track object, so one test can hold an open and a looped path side by
    // side. The path belongs to that object in rt; callers only borrow the reference.
    GameObject& go = rt.CreateObject("Track");
    auto* p = go.AddComponent<WaypointPath>();
    p->waypoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    p->looped = looped;
    p->interpolation = interpolation;
    return *p;
  }
  Runtime rt{RuntimeConfig{}};
};

TEST_F(PathTest, DollyCartClampsOnAnOpenPathAndWrapsOnALoopedOne) {
  // The loop adds a closing leg from (10, 0, 10) back to the origin, 10·√2 long, so a lap is about
  // 34.142.
  const float loopLength = 20.0f + 10.0f * std::sqrt(2.0f);
  struct Case {
    const char* what;
    bool looped;
    float start, speed, seconds, expected;
  } cases[] = {
      {"open, past the end", false, 18.0f, 5.0f, 1.0f, 20.0f},
      {"open, before the start", false, 2.0f, -5.0f, 1.0f, 0.0f},
      {"open, inside", false, 2.0f, 3.0f, 1.0f, 5.0f},
      {"looped, past the end", true, 30.0f, 10.0f, 1.0f, 40.0f - loopLength},
      {"looped, backwards past the start", true, 1.0f, -3.0f, 1.0f, loopLength - 2.0f},
  };
  for (const Case& c : cases) {
    WaypointPath& path = LPath(c.looped);
    GameObject& go = rt.CreateObject("DollyCart");
    auto* cart = go.AddComponent<DollyCart>();
    cart->path = &path;
    cart->position = c.start;
    cart->speed = c.speed;
    // Calling Move directly keeps the carts of earlier cases, which live on in the same runtime,
    // from mattering: no step runs in this test.
    cart->Move(c.seconds);
    EXPECT_NEAR(cart->position, c.expected, 1e-3f) << c.what << ": the standardized position is written back";
    ExpectNear(go.transform().position(), path.EvaluatePositionAtUnit(c.expected, PathPositionUnits::Distance), 1e-3f,
               c.what);
  }
}

TEST_F(PathTest, DollyCartMovesInTheUpdatePassAndFacesAlongThePath) {
  WaypointPath& path = LPath(false);
  GameObject& go = rt.CreateObject("DollyCart");
  auto* cart = go.AddComponent<DollyCart>();
  cart->path = &path;
  cart->speed = 2.0f;
  // Four updates of 0.5 s at speed 2 cover 4 units, so the first update has to count in full.
  for (int i = 0; i < 4; ++i) rt.Step(0.5);
  EXPECT_NEAR(cart->position, 4.0f, 1e-4f);
  ExpectNear(go.transform().position(), {4, 0, 0}, 1e-4f);
  ExpectNear(go.transform().forward(), {1, 0, 0}, 1e-4f);
  // With the speed at zero the next update adds nothing, so the position seen afterwards is
  // exactly the one written to the field.
  cart->speed = 0.0f;
  cart->position = 0.0f;  // as a reset handler does; applied in the next update
  rt.Step(0.5);
  ExpectNear(go.transform().position(), {0, 0, 0}, 1e-4f);
  cart->positionUnits = PathPositionUnits::Normalized;
  // Unlike the plain field write above, this call places the cart at once, with no step. 0.75 of
  // 20 is distance 15, which is 5 into the second leg, hence (10, 0, 5) facing +z.
  cart->SetCartPosition(0.75f);
  ExpectNear(go.transform().position(), {10, 0, 5}, 1e-3f);
  ExpectNear(go.transform().forward(), {0, 0, 1}, 1e-4f);
}

TEST_F(PathTest, LengthsAndUnitConversions) {
  WaypointPath& open = LPath(false);
  EXPECT_NEAR(open.PathLength(), 20.0f, 1e-4f);
  EXPECT_FLOAT_EQ(open.MaxUnit(PathPositionUnits::PathUnits), 2.0f);
  // A path unit is one leg, whatever its length: 1.5 is the middle of the second leg, 10 + 5 = 15.
  // The other way, a normalized 0.25 is distance 5, the middle of the first leg, so 0.5.
  EXPECT_NEAR(open.FromPathUnits(1.5f, PathPositionUnits::Distance), 15.0f, 1e-4f);
  EXPECT_NEAR(open.ToPathUnits(0.25f, PathPositionUnits::Normalized), 0.5f, 1e-4f);
  WaypointPath& looped = LPath(true);
  EXPECT_NEAR(looped.PathLength(), 20.0f + 10.0f * std::sqrt(2.0f), 1e-3f);
  // The closing leg counts as a third unit, while the open path ends at its last waypoint, unit 2.
  EXPECT_FLOAT_EQ(looped.MaxUnit(PathPositionUnits::PathUnits), 3.0f);
  // Edited waypoints are picked up without being told.
  open.waypoints.push_back({10, 0, 15});
  // The length was already asked for above, so a length remembered from the three waypoints would
  // still say 20 here; the new waypoint adds a leg of 5.
  EXPECT_NEAR(open.PathLength(), 25.0f, 1e-4f);
  open.transform().SetLocalPosition({0, 3, 0});
  ExpectNear(open.EvaluatePositionAtUnit(0.0f, PathPositionUnits::Distance), {0, 3, 0}, 1e-5f,
             "waypoints are local to the path's object");
}

TEST_F(PathTest, SmoothPathPassesThroughItsWaypointsAndRoundsTheCorner) {
  WaypointPath& smooth = LPath(false, PathInterpolation::CatmullRom);
  for (int i = 0; i < 3; ++i)
    ExpectNear(smooth.EvaluatePositionAtUnit(static_cast<float>(i), PathPositionUnits::PathUnits), smooth.waypoints[i],
               1e-4f, "waypoint " + std::to_string(i));
  glm::vec3 nearCorner = smooth.EvaluatePositionAtUnit(0.9f, PathPositionUnits::PathUnits);
  // At 0.9 a linear path would still be on the first leg, where z is exactly 0.
  EXPECT_GT(std::fabs(nearCorner.z), 1e-3f) << "a curve, not the straight leg";
  EXPECT_GT(smooth.PathLength(), 20.0f - 3.0f);
  // On a curve, distance and path units are not proportional, so going to path units and back
  // checks that the two conversions undo each other, from the start to well into the second leg.
  for (float d : {0.0f, 3.3f, 10.0f, 17.5f}) {
    float t = smooth.ToPathUnits(d, PathPositionUnits::Distance);
    EXPECT_NEAR(smooth.FromPathUnits(t, PathPositionUnits::Distance), d, 1e-3f) << d;
  }
  // The Catmull-Rom derivative at the middle waypoint follows the line between its neighbours, (0,
  // 0, 0) to (10, 0, 10), so x and z are both positive. The length check requires a normalized
  // direction, not the raw derivative.
  glm::vec3 tangent = smooth.EvaluateTangentAtUnit(1.0f, PathPositionUnits::PathUnits);
  EXPECT_NEAR(glm::length(tangent), 1.0f, 1e-5f);
  EXPECT_GT(tangent.x, 0.0f);
  EXPECT_GT(tangent.z, 0.0f) << "at the corner the curve turns between the two legs";
}

// Adds followers that move at 4 units a second and count their announcements. Both counters belong
// to the fixture, so all followers made in one test add to the same totals.
class FollowerTest : public PathTest {
 protected:
  PathFollower& Follower(WaypointPath& path, PathEndBehaviour end) {
    GameObject& go = rt.CreateObject("Boy");
    auto* f = go.AddComponent<PathFollower>();
    f->path = &path;
    f->speed = 4.0f;
    f->endBehaviour = end;
    f->onEndReached.AddListener(this, [this] { ++ends; });
    // The key this + 1 is just an address that differs from this; nothing here reads through it.
    f->onBeginningReached.AddListener(this + 1, [this] { ++beginnings; });
    return *f;
  }
  int ends = 0;
  int beginnings = 0;
};

TEST_F(FollowerTest, StartPauseResumeKeepThePlaceAndTheEndIsAnnouncedOnce) {
  WaypointPath& path = LPath(false);
  PathFollower& f = Follower(path, PathEndBehaviour::Stop);
  rt.Step(0.5);
  EXPECT_FALSE(f.isFollowing()) << "waits to be started";
  EXPECT_FLOAT_EQ(f.distance(), 0.0f);
  f.StartFollowing();
  rt.Step(0.5);
  EXPECT_NEAR(f.distance(), 2.0f, 1e-4f);
  f.Pause();
  rt.Step(0.5);
  EXPECT_NEAR(f.distance(), 2.0f, 1e-4f);
  f.Resume();
  rt.Step(0.5);
  EXPECT_NEAR(f.distance(), 4.0f, 1e-4f) << "resumed from the same place";
  EXPECT_NEAR(f.percent(), 0.2f, 1e-4f);
  // 16 units remain at 2 a step, so the end comes after 8 steps; the other 12 show that it is not
  // announced again.
  for (int i = 0; i < 20; ++i) rt.Step(0.5);
  EXPECT_FALSE(f.isFollowing());
  EXPECT_FLOAT_EQ(f.percent(), 1.0f);
  EXPECT_EQ(ends, 1);
  f.Resume();
  rt.Step(0.5);
  EXPECT_EQ(ends, 1) << "resuming at the end travels nowhere and announces nothing";
  ExpectNear(f.transform().position(), {10, 0, 10}, 1e-4f);
  f.StartFollowing();
  EXPECT_FLOAT_EQ(f.distance(), 0.0f) << "a new start begins at startPercent";
}

TEST_F(FollowerTest, LoopAndPingPongAnnounceEveryEnd) {
  WaypointPath& path = LPath(false);
  PathFollower& loop = Follower(path, PathEndBehaviour::Loop);
  loop.StartFollowing();
  // Each lap takes five calls and lands exactly on 20. That must count as an end and wrap to 0, or
  // the last lap would be missing from the total and the distance would read 20.
  for (int i = 0; i < 25; ++i) loop.Advance(1.0f);  // 100 units: five laps of 20
  EXPECT_EQ(ends, 5);
  EXPECT_TRUE(loop.isFollowing());
  EXPECT_NEAR(loop.distance(), 0.0f, 1e-3f);

  // The looping follower has used the same counter. It stays still from here on, because only
  // Advance on the second follower is called and no step runs.
  ends = 0;
  PathFollower& pingPong = Follower(path, PathEndBehaviour::PingPong);
  pingPong.StartFollowing();
  pingPong.Advance(6.0f);  // 24: to the end and 4 back
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(pingPong.distance(), 16.0f, 1e-3f);
  ExpectNear(pingPong.transform().forward(), {0, 0, -1}, 1e-4f, "faces the way back");
  // The beginnings counter was not reset above, so the single count also shows that looping
  // announced no beginning.
  pingPong.Advance(5.0f);  // 16 back to 0, then 4 forward again
  EXPECT_EQ(beginnings, 1);
  EXPECT_NEAR(pingPong.distance(), 4.0f, 1e-3f);
}

}  // namespace
}  // namespace vh
