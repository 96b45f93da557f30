// One frame of the runtime with 10 000 pending delayed calls, 10 000 running routines and 10 000
// running tweens, and the heap allocations a frame makes once everything is in steady state.
#include <benchmark/benchmark.h>

#include "app/common/game_setup.h"
#include "counting_allocator.h"
#include "platform/core/runtime.h"

namespace vh {
namespace {

constexpr int kObjects = 1000;
constexpr int kPerObject = 10;  // delayed calls, routines and tweens per object

class Busy : public Component {
 public:
  float value = 0.0f;
  int ticks = 0;
  void Tick() {
    ++ticks;
    Invoke("Tick", 1.0f);  // keeps the number of pending calls constant
  }
  Routine Loop() {
    for (;;) {
      co_await Wait(0.5);
      ++ticks;
    }
  }
};

void Populate(Runtime& rt) {
  TypeRegistry::Get().Register<Busy>("BenchBusy").Handler("Tick", &Busy::Tick);
  for (int i = 0; i < kObjects; ++i) {
    GameObject& go = rt.CreateObject("Busy");
    auto* b = go.AddComponent<Busy>();
    for (int k = 0; k < kPerObject; ++k) {
      b->Invoke("Tick", 0.01f * static_cast<float>(k + 1) + 0.001f * static_cast<float>(i % 50));
      b->StartCoroutine(b->Loop());
      Tweens::Manager()
          .Float(*b, [b] { return b->value; }, [b](float v) { b->value = v; }, 1.0f, 0.7f)
          .SetEase(Ease::OutQuad)
          .SetLoops(-1, LoopType::Yoyo);
    }
  }
}

void BM_SchedulerFrame(benchmark::State& state) {
  RegisterAllTypes();
  LogSink::Get().SetEchoToStderr(false);
  Runtime rt{RuntimeConfig{}};
  Populate(rt);
  for (int i = 0; i < 120; ++i) rt.Step(1.0 / 60.0);  // warm up: every buffer at its steady size
  std::uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    std::uint64_t before = vh_bench::Allocations();
    rt.Step(1.0 / 60.0);
    allocations += vh_bench::Allocations() - before;
    ++frames;
  }
  state.counters["pending_calls"] = static_cast<double>(rt.scheduler().pendingCalls());
  state.counters["routines"] = static_cast<double>(rt.scheduler().runningRoutines());
  state.counters["tweens"] = static_cast<double>(rt.tweens().activeCount());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_SchedulerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vh
