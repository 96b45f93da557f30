// Frame cost of the story levels on the real content, from a "Gameplay" load (the time per iteration
// is one whole frame of the game), and the heap allocations a frame makes in steady state:
//   BM_Level3ChatWaiting:     the phone chat's topic choice (phone owned, chat panel up, nothing pressed)
//   BM_Level3ChatAnswered:    the phone chat after both exchanges, the success heart on screen
//   BM_Level14OutfitWaiting:  the hangout chat's outfit choice on the mountains branch
//   BM_Date1Posters:          the cinema ticket choice with both posters up
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>

#include "app/common/game_setup.h"
#include "bench_game.h"
#include "counting_allocator.h"
#include "levels/cinema_ticket_controller.h"
#include "levels/level14_hangout_management.h"
#include "levels/level3_manager.h"
#include "platform/core/runtime.h"
#include "platform/store/player_prefs.h"
#include "shell/store_keys.h"

namespace vh {
namespace {

using bench::Game;
using bench::kFrame;

void MeasureFrames(benchmark::State& state, Game& game) {
  std::uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    const std::uint64_t before = vh_bench::Allocations();
    game.rt->Step(kFrame);
    allocations += vh_bench::Allocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void PhoneOwned() {
  PlayerPrefs::Set(keys::CurrentLevel, 3);
  PlayerPrefs::Set(keys::Mobile, 1);
}

void BM_Level3ChatWaiting(benchmark::State& state) {
  Game game(PhoneOwned, "Gameplay");
  game.Run(4.5);
  MeasureFrames(state, game);
}
BENCHMARK(BM_Level3ChatWaiting)->Unit(benchmark::kMicrosecond);

void BM_Level3ChatAnswered(benchmark::State& state) {
  Game game(PhoneOwned, "Gameplay");
  game.Run(4.5);
  auto& level = game.Find<Level3Manager>();
  level.OnClick_LetsGoForDrive();
  game.Run(2.5);
  level.No_Truth_ForGoDrive();
  game.Run(4.0);
  MeasureFrames(state, game);
}
BENCHMARK(BM_Level3ChatAnswered)->Unit(benchmark::kMicrosecond);

void BM_Level14OutfitWaiting(benchmark::State& state) {
  Game game([] { PlayerPrefs::Set(keys::CurrentLevel, 14); }, "Gameplay");
  game.Run(6.2);
  game.Find<Level14HangoutManagement>().TotheMountains();
  game.Run(5.0);
  MeasureFrames(state, game);
}
BENCHMARK(BM_Level14OutfitWaiting)->Unit(benchmark::kMicrosecond);

void BM_Date1Posters(benchmark::State& state) {
  // With the default seed the due date is not always Date1; the seed is the runtime's, so pick it by
  // switching the date roots directly.
  Game game([] { PlayerPrefs::Set(keys::CurrentLevel, 0); }, "Gameplay");
  if (GameObject* level0 = game.rt->FindByPath("Level0")) level0->SetActive(false);
  if (GameObject* date1 = game.rt->FindByPath("Date1")) date1->SetActive(true);
  game.Run(0.1);
  auto& level = game.Find<CinemaTicketController>();
  level.TapToStart();
  game.Run(1.6);
  level.Ilikeromanticmovie();
  game.Run(5.0);
  MeasureFrames(state, game);
}
BENCHMARK(BM_Date1Posters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vh
