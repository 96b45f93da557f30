// One frame of the stairs kiss's and the grab hand's meters, as tables of cases that differ only by
// their values: the stairs rise twice (the second time unclamped) and drain twice (the second time
// unfloored); the grab hand never drains. The controllers run with every scene reference empty, so
// the frame also shows that the meter goes on past the missing objects.
#include <gtest/gtest.h>

#include "app/common/game_setup.h"
#include "levels/grab_hand_level.h"
#include "levels/kiss_on_stairs.h"
#include "platform/core/runtime.h"
#include "../support/frame_time.h"

namespace vh {
namespace {


template <class Level>
class LevelFrame {
 public:
  LevelFrame() {
    RegisterAllTypes();
    LogSink::Get().SetEchoToStderr(false);
    level = rt.CreateObject("Level", nullptr, true).AddComponent<Level>();
    rt.Step(0.0);  // Start and a frame of no time
  }
  Runtime rt{RuntimeConfig{}};
  Level* level = nullptr;
};

struct StairsCase {
  const char* what;
  bool held;
  float start;
  float expected;
  bool victory;
};

class StairsMeterFrame : public ::testing::TestWithParam<StairsCase> {};

TEST_P(StairsMeterFrame, OneFrame) {
  const StairsCase& c = GetParam();
  LevelFrame<KissOnStairs> f;
  KissMeter& m = f.level->meter;
  m.changeRateUp = 60.0f;             // 1 % a frame
  m.changeRateDown = 6.0f;            // 0.1 % a frame
  f.level->changeratedown = 3.0f;     // 0.05 % a frame
  m.percentage = c.start;
  m.held = c.held;
  f.rt.Step(kFrame);
  EXPECT_NEAR(m.percentage, c.expected, 1e-4f) << c.what;
  EXPECT_EQ(m.VictoryBool, c.victory) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    KissOnStairs, StairsMeterFrame,
    ::testing::Values(StairsCase{"held from 0: two rises", true, 0.0f, 2.0f, false},
                      StairsCase{"held across 100: clamped, victory, then one rise more", true, 99.5f, 101.0f, true},
                      StairsCase{"held above 100: clamped back, then one rise more", true, 100.5f, 101.0f, true},
                      StairsCase{"released: both drains", false, 50.0f, 49.85f, false},
                      StairsCase{"released near 0: the floor, then the unfloored drain", false, 0.05f, -0.05f, false},
                      StairsCase{"released below 0: floored again, so it stays", false, -0.05f, -0.05f, false}));

struct GrabCase {
  const char* what;
  bool touching;
  float start;
  float expected;
  bool victory;
};

class GrabMeterFrame : public ::testing::TestWithParam<GrabCase> {};

TEST_P(GrabMeterFrame, OneFrame) {
  const GrabCase& c = GetParam();
  LevelFrame<GrabHandLevel> f;
  KissMeter& m = f.level->meter;
  m.changeRateUp = 60.0f;
  m.percentage = c.start;
  m.held = c.touching;
  f.rt.Step(kFrame);
  EXPECT_NEAR(m.percentage, c.expected, 1e-4f) << c.what;
  EXPECT_EQ(m.VictoryBool, c.victory) << c.what;
}

INSTANTIATE_TEST_SUITE_P(GrabHandLevel, GrabMeterFrame,
                         ::testing::Values(GrabCase{"touching: rises", true, 0.0f, 1.0f, false},
                                           GrabCase{"not touching at 60: stays", false, 60.0f, 60.0f, false},
                                           GrabCase{"touching across 100: clamped, victory", true, 99.5f, 100.0f, true},
                                           GrabCase{"not touching at 100: no victory", false, 100.0f, 100.0f, false}));

}  // namespace
}  // namespace vh
