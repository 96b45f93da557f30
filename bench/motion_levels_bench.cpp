// Frame cost of the motion levels on the real content, from a "Gameplay" load (the time per
// iteration is one whole frame of the game), and the heap allocations a frame makes once the level
// is running:
//   BM_Level4Driving:   the night drive, car owned, driving at 10 past the oncoming cars with the kiss
//                       held slowly (the meter, the swerve, the trigger volumes)
//   BM_Level7Flying:    the paper plane in flight, the slider filling
//   BM_Level8Dragging:  the gift packing with an item dragged back and forth by a finger (two rays a
//                       frame per enabled item)
//   BM_Level10Walking:  the flower walk, walking and steered by a moving finger
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "app/common/game_setup.h"
#include "bench_game.h"
#include "counting_allocator.h"
#include "levels/car_levels.h"
#include "levels/gift_packing.h"
#include "levels/kiss_paper.h"
#include "levels/player_walk_getting_flowers.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/store/player_prefs.h"
#include "shell/store_keys.h"

namespace vh {
namespace {

using bench::Game;
using bench::kFrame;

// A motion level from the real start-up, the car owned.
Game MotionLevel(int level) {
  return Game(
      [level] {
        PlayerPrefs::Set(keys::CurrentLevel, level);
        PlayerPrefs::Set(keys::Car, 1);
      },
      "Gameplay");
}

// Steps frames, counting the heap allocations they make; `input` runs before each frame.
template <class F>
void MeasureFrames(benchmark::State& state, Game& game, F input) {
  std::uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    input(frames);
    const std::uint64_t before = vh_bench::Allocations();
    game.rt->Step(kFrame);
    allocations += vh_bench::Allocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_Level4Driving(benchmark::State& state) {
  Game game = MotionLevel(4);
  game.Run(0.1);
  auto& car = game.Find<CarShaker>();
  car.TapToStartKiss();
  car.OnEndObjective();
  car.StartTimer();
  car.meter.changeRateUp = 0.001f;  // the kiss goes on for the whole measurement
  car.OnTap();
  car.waypoints.back() = car.waypoints.front();  // a route without the road works' end
  game.Run(1.0);
  MeasureFrames(state, game, [&](std::uint64_t) {
    car.timer = 0.0f;
    // Back to the start before the road works, so the drive passes the oncoming cars over and over.
    if (car.transform().position().z > 110.0f) car.transform().SetPosition({0.0f, 0.0f, 0.0f});
  });
}
BENCHMARK(BM_Level4Driving)->Unit(benchmark::kMicrosecond);

void BM_Level7Flying(benchmark::State& state) {
  Game game = MotionLevel(7);
  game.Run(0.1);
  auto& plane = game.Find<KissPaper>();
  plane.OnTapToStart();
  plane.AfterDialogue();
  plane.increaseSpeed = 0.0001f;
  game.Run(1.0);
  MeasureFrames(state, game, [](std::uint64_t) {});
}
BENCHMARK(BM_Level7Flying)->Unit(benchmark::kMicrosecond);

void BM_Level8Dragging(benchmark::State& state) {
  Game game = MotionLevel(8);
  game.Run(0.1);
  game.Find<Level08LevelCompleteScenerio>().GiftActive();
  game.Run(0.1);
  Input& input = Input::Current();
  input.QueueTouch(TouchPhase::Began, {540.0f, 498.0f});  // the chocolate
  game.Run(0.05);
  MeasureFrames(state, game, [&](std::uint64_t frame) {
    const float y = (frame / 60) % 2 == 0 ? 700.0f : 800.0f;  // over the table, never dropped
    input.QueueTouch(TouchPhase::Moved, {540.0f + static_cast<float>(frame % 60), y});
  });
}
BENCHMARK(BM_Level8Dragging)->Unit(benchmark::kMicrosecond);

void BM_Level10Walking(benchmark::State& state) {
  Game game = MotionLevel(10);
  game.Run(0.1);
  auto& walk = game.Find<PlayerWalkGettingFlowers>();
  walk.MoveCharacter();
  walk.forwardSpeed = 0.0f;  // walks on the spot: the level never ends
  Input& input = Input::Current();
  input.QueueTouch(TouchPhase::Began, {540.0f, 300.0f});
  game.Run(0.05);
  MeasureFrames(state, game, [&](std::uint64_t frame) {
    input.QueueTouch(TouchPhase::Moved, {frame % 2 == 0 ? 560.0f : 520.0f, 300.0f});
  });
}
BENCHMARK(BM_Level10Walking)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vh
