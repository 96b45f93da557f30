// Cost of the spotting sensor's view: one frame is the default fan of 270 rays (135° at 2 rays a
// degree, 5 units) cast against obstacles and players, the spotted-player decision, the view mesh
// rebuilt (271 vertices, 269 triangles, normals) and the sensor's colour and events step. The yard:
// four walls, 16 crates and 3 players, one player moved by code each frame. Reported: time per frame,
// ns per ray and heap allocations per frame in steady state (target 0). The same 270 rays through a
// plain btCollisionWorld with Bullet's rayTest and closest-hit callback over the same shapes are
// measured alongside.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/common/game_setup.h"
#include "counting_allocator.h"
#include "plain_bullet.h"
#include "platform/core/content.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "toolkit/fov_mechanic.h"

namespace {

using namespace vh;

constexpr int kPlayer = 9;
constexpr int kObstacle = 10;
constexpr float kEyeHeight = 0.5f;

struct Piece {
  bool sphere;
  glm::vec3 position;
  float yaw;       // degrees
  glm::vec3 size;  // box: edges; sphere: x = radius
  int layer;
};

std::vector<Piece> YardPieces() {
  std::vector<Piece> p;
  p.push_back({false, {0, 1, 4.5f}, 0, {9, 2, 0.3f}, kObstacle});
  p.push_back({false, {0, 1, -4.5f}, 0, {9, 2, 0.3f}, kObstacle});
  p.push_back({false, {4.5f, 1, 0}, 0, {0.3f, 2, 9}, kObstacle});
  p.push_back({false, {-4.5f, 1, 0}, 0, {0.3f, 2, 9}, kObstacle});
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> at(-3.8f, 3.8f), turn(0.0f, 360.0f), big(0.3f, 1.2f);
  auto away = [&] {
    glm::vec3 v;
    do v = {at(rng), 0, at(rng)};
    while (glm::length(v) < 1.5f);
    return v;
  };
  for (int i = 0; i < 16; ++i) {
    glm::vec3 v = away();
    glm::vec3 s(big(rng), 1.5f, big(rng));
    p.push_back({false, {v.x, 0.75f, v.z}, turn(rng), s, kObstacle});
  }
  p.push_back({true, {0.5f, kEyeHeight, 3.0f}, 0, {0.4f, 0, 0}, kPlayer});
  p.push_back({true, {-2.0f, kEyeHeight, 2.0f}, 0, {0.4f, 0, 0}, kPlayer});
  p.push_back({true, {2.5f, kEyeHeight, 1.0f}, 0, {0.4f, 0, 0}, kPlayer});
  return p;  // 23
}

std::string ReadContentFile(const std::string& rel) {
  std::ifstream in(std::string(VH_CONTENT_DIR) + "/" + rel);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Yard {
 public:
  Yard() {
    RegisterAllTypes();
    LogSink::Get().SetEchoToStderr(false);
    static const std::map<std::string, std::string> files = {
        {"project.json", R"({"scenes": ["Empty"], "templates": ["FOV"], "layers": {"Default": 0, "Player": 9, "Obstacle": 10}})"},
        {"scenes/Empty.json", R"({"objects": []})"},
        {"templates/FOV.json", ReadContentFile("templates/FOV.json")},
    };
    rt_ = std::make_unique<Runtime>(RuntimeConfig{}, Content::LoadFromMemory(files));
    for (const Piece& piece : YardPieces()) {
      GameObject& go = rt_->CreateObject("Piece");
      go.layer = piece.layer;
      go.transform().SetLocalPosition(piece.position);
      go.transform().SetLocalRotation(math::Euler({0, piece.yaw, 0}));
      if (piece.sphere) {
        go.AddComponent<SphereCollider>()->SetRadius(piece.size.x);
        players_.push_back(&go.transform());
      } else {
        go.AddComponent<BoxCollider>()->SetSize(piece.size);
      }
    }
    GameObject& guard = rt_->CreateObject("Guard");
    guard.transform().SetLocalPosition({0, kEyeHeight, 0});
    guard.SetActive(false);
    sensor_ = guard.AddComponent<FOVMechanic>();
    sensor_->obstacleMask = LayerMask{1u << kObstacle};
    sensor_->playerMask = LayerMask{1u << kPlayer};
    guard.SetActive(true);
    graphic_ = sensor_->drawing()->GetComponent<FOVGraphic>();
    rt_->Step(Clock::kFixedStep);
  }

  // One frame of the sensor: a player steps, the fan is cast and drawn, the colour and events follow.
  void Frame() {
    Transform& t = *players_[frame_ % players_.size()];
    t.EditLocalPosition().x += (frame_ & 1) ? 0.01f : -0.01f;
    ++frame_;
    graphic_->UpdateMesh();
    sensor_->EventLogic();
  }
  void MeshOnly() { graphic_->CreateMesh(); }
  [[nodiscard]] bool spotted() const { return static_cast<bool>(sensor_->spottedPlayer); }
  [[nodiscard]] int rays() const { return graphic_->stepCount; }

  // Ray i of the default fan, straight ahead being +z.
  static glm::vec3 Direction(int i) {
    const float a = (-67.5f + 0.5f * static_cast<float>(i)) * math::kDeg2Rad;
    return {std::sin(a), 0.0f, std::cos(a)};
  }

 private:
  std::unique_ptr<Runtime> rt_;
  FOVMechanic* sensor_ = nullptr;
  FOVGraphic* graphic_ = nullptr;
  std::vector<Transform*> players_;
  std::uint64_t frame_ = 0;
};

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(vh_bench::Allocations() - before) / static_cast<double>(state.iterations());
}

void BM_SensorFanFrame(benchmark::State& state) {
  Yard yard;
  for (int i = 0; i < 100; ++i) yard.Frame();  // steady state: buffers grown
  const std::uint64_t before = vh_bench::Allocations();
  for (auto _ : state) yard.Frame();
  ReportAllocations(state, before);
  state.counters["rays"] = yard.rays();
  state.counters["ns_per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * yard.rays(),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["spotted"] = yard.spotted() ? 1 : 0;
}
BENCHMARK(BM_SensorFanFrame)->Unit(benchmark::kMicrosecond);

// The mesh rebuild alone (271 vertices, 269 triangles, normals), to split the frame's cost.
void BM_SensorMeshRebuild(benchmark::State& state) {
  Yard yard;
  for (int i = 0; i < 100; ++i) yard.Frame();
  const std::uint64_t before = vh_bench::Allocations();
  for (auto _ : state) yard.MeshOnly();
  ReportAllocations(state, before);
}
BENCHMARK(BM_SensorMeshRebuild)->Unit(benchmark::kMicrosecond);

// The same fan, shapes and masks in a plain btCollisionWorld: 270 rayTests with the closest-hit
// callback a frame, no mesh.
void BM_FanPlainBulletRayTests(benchmark::State& state) {
  bench::PlainBulletWorld world;
  for (const Piece& p : YardPieces()) {
    if (p.sphere) world.AddSphere(p.position, p.size.x, p.layer);
    else world.AddBox(p.position, p.yaw, p.size, p.layer);
  }
  world.Ready();
  const glm::vec3 from(0, kEyeHeight, 0);
  const int mask = bench::PlainBulletWorld::Mask({kObstacle, kPlayer});
  constexpr int kRays = 270;
  int hits = 0;
  const std::uint64_t before = vh_bench::Allocations();
  for (auto _ : state) {
    for (int i = 0; i < kRays; ++i) hits += world.Ray(from, from + Yard::Direction(i) * 5.0f, mask);
  }
  benchmark::DoNotOptimize(hits);
  ReportAllocations(state, before);
  state.counters["ns_per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FanPlainBulletRayTests)->Unit(benchmark::kMicrosecond);

}  // namespace
