// Cost of the watcher's physics queries in a furnished room: 60 colliders (walls, furniture boxes,
// people as capsules, spheres, trigger volumes, a few layers). One watcher frame is 51 rays fanned
// over 90° (obstacle and floor layers, 10 m reach) and one sphere overlap for the people, with one
// person moved by code first, as a level moves its characters. Reported: ns per ray, ns per frame and
// heap allocations per frame in steady state (target 0). A plain Bullet rayTest over the same shapes
// is measured alongside for comparison, and so is a fixed step of the room.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "plain_bullet.h"
#include "platform/core/core_types.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace vh;

constexpr int kObstacle = 8;
constexpr int kPeople = 9;
constexpr int kFloor = 10;
constexpr int kVolumes = 2;
constexpr int kRays = 51;
constexpr float kReach = 10.0f;
const LayerMask kRayMask{(1u << kObstacle) | (1u << kFloor)};
const LayerMask kPeopleMask{1u << kPeople};

// What the room is made of, so that the plain-Bullet baseline can build the same shapes.
struct Piece {
  enum Kind { Box, Sphere, Capsule } kind;
  glm::vec3 position;
  float yaw;        // degrees
  glm::vec3 size;   // box: edges; sphere: x = radius; capsule: x = radius, y = height
  int layer;
  bool trigger;
};

// The room, and `extra` more boxes in the streets around it (beyond its walls, out of the rays'
// reach), so that a query's cost can be read against the size of the world.
std::vector<Piece> RoomPieces(int extra = 0) {
  std::vector<Piece> p;
  p.push_back({Piece::Box, {0, -0.1f, 0}, 0, {20, 0.2f, 20}, kFloor, false});
  p.push_back({Piece::Box, {0, 1.5f, 10}, 0, {20, 3, 0.2f}, kObstacle, false});
  p.push_back({Piece::Box, {0, 1.5f, -10}, 0, {20, 3, 0.2f}, kObstacle, false});
  p.push_back({Piece::Box, {10, 1.5f, 0}, 0, {0.2f, 3, 20}, kObstacle, false});
  p.push_back({Piece::Box, {-10, 1.5f, 0}, 0, {0.2f, 3, 20}, kObstacle, false});
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-8.5f, 8.5f), turn(0.0f, 360.0f), big(0.4f, 2.0f);
  auto away = [&] {  // not on top of the watcher
    glm::vec3 v;
    do v = {at(rng), 0, at(rng)};
    while (glm::length(v) < 2.0f);
    return v;
  };
  for (int i = 0; i < 20; ++i) {  // furniture
    glm::vec3 s(big(rng), big(rng), big(rng));
    glm::vec3 v = away();
    p.push_back({Piece::Box, {v.x, s.y * 0.5f, v.z}, turn(rng), s, kObstacle, false});
  }
  for (int i = 0; i < 15; ++i) {  // people
    glm::vec3 v = away();
    p.push_back({Piece::Capsule, {v.x, 0.9f, v.z}, 0, {0.3f, 1.8f, 0}, kPeople, false});
  }
  for (int i = 0; i < 10; ++i) {  // balls and lamps
    glm::vec3 v = away();
    float r = big(rng) * 0.3f;
    p.push_back({Piece::Sphere, {v.x, r, v.z}, 0, {r, 0, 0}, i % 2 ? kObstacle : 0, false});
  }
  for (int i = 0; i < 10; ++i) {  // trigger volumes
    glm::vec3 v = away();
    if (i < 7) p.push_back({Piece::Box, {v.x, 1, v.z}, turn(rng), {2, 2, 2}, kVolumes, true});
    else p.push_back({Piece::Sphere, {v.x, 1, v.z}, 0, {1.5f, 0, 0}, 0, true});
  }
  std::mt19937 streets(11);
  std::uniform_real_distribution<float> far(12.0f, 150.0f), side(0.0f, 1.0f);
  for (int i = 0; i < extra; ++i) {
    const float r = far(streets), a = side(streets) * 6.2831853f;
    p.push_back({Piece::Box, {r * std::cos(a), 1.0f, r * std::sin(a)}, turn(streets), {2, 2, 2}, kObstacle, false});
  }
  return p;  // 60 + extra
}

// The room as game objects on a runtime.
class Room {
 public:
  explicit Room(int extra = 0) {
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    rt_ = std::make_unique<Runtime>(RuntimeConfig{});
    Transform& root = rt_->CreateObject("Room").transform();
    for (const Piece& piece : RoomPieces(extra)) {
      GameObject& go = rt_->CreateObject("Piece", &root);
      go.layer = piece.layer;
      go.transform().SetLocalPosition(piece.position);
      go.transform().SetLocalRotation(math::Euler({0, piece.yaw, 0}));
      Collider* c = nullptr;
      if (piece.kind == Piece::Box) {
        auto* b = go.AddComponent<BoxCollider>();
        b->SetSize(piece.size);
        c = b;
      } else if (piece.kind == Piece::Sphere) {
        auto* s = go.AddComponent<SphereCollider>();
        s->SetRadius(piece.size.x);
        c = s;
      } else {
        auto* k = go.AddComponent<CapsuleCollider>();
        k->SetRadius(piece.size.x);
        k->SetHeight(piece.size.y);
        c = k;
        people_.push_back(&go.transform());
      }
      c->SetIsTrigger(piece.trigger);
    }
    rt_->Step(Clock::kFixedStep);
  }

  Runtime& runtime() { return *rt_; }

  // One person takes a step, as a level moves a character every frame.
  void MoveSomeone() {
    Transform& t = *people_[frame_ % people_.size()];
    t.EditLocalPosition().x += (frame_ & 1) ? 0.01f : -0.01f;
    ++frame_;
  }

  // The watcher's ray i of the fan, turning with the frame.
  [[nodiscard]] glm::vec3 Direction(int i) const {
    float a = (static_cast<float>(frame_ % 360) - 45.0f + 90.0f * static_cast<float>(i) / (kRays - 1)) * math::kDeg2Rad;
    float v = -20.0f * math::kDeg2Rad;  // tilted down onto the floor
    return {std::sin(a), std::sin(v), std::cos(v) * std::cos(a)};
  }
  static glm::vec3 Head() { return {0, 1.6f, 0}; }

 private:
  std::unique_ptr<Runtime> rt_;
  std::vector<Transform*> people_;
  std::uint64_t frame_ = 0;
};

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs_per_iter"] =
      static_cast<double>(vh_bench::Allocations() - before) / static_cast<double>(state.iterations());
}

void BM_WatcherFrame(benchmark::State& state) {
  Room room;
  std::vector<Ref<Collider>> people;
  RaycastHit hit;
  auto frame = [&] {
    room.MoveSomeone();
    for (int i = 0; i < kRays; ++i) {
      bool found = Physics::Raycast(Room::Head(), room.Direction(i), hit, kReach, kRayMask);
      benchmark::DoNotOptimize(found);
    }
    benchmark::DoNotOptimize(Physics::OverlapSphere(Room::Head(), kReach, kPeopleMask, people));
  };
  for (int i = 0; i < 100; ++i) frame();  // steady state: buffers grown
  const std::uint64_t before = vh_bench::Allocations();
  for (auto _ : state) frame();
  ReportAllocations(state, before);
  state.counters["ns_per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["people_found"] = static_cast<double>(people.size());
}
BENCHMARK(BM_WatcherFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the fan's rays in one query batch, as the watcher's cone casts them now: one
// transform sync for the fan instead of one before each ray.
void BM_WatcherFrameBatched(benchmark::State& state) {
  Room room;
  std::vector<Ref<Collider>> people;
  RaycastHit hit;
  auto frame = [&] {
    room.MoveSomeone();
    {
      const Physics::QueryBatch batch;
      for (int i = 0; i < kRays; ++i) {
        bool found = Physics::Raycast(Room::Head(), room.Direction(i), hit, kReach, kRayMask);
        benchmark::DoNotOptimize(found);
      }
    }
    benchmark::DoNotOptimize(Physics::OverlapSphere(Room::Head(), kReach, kPeopleMask, people));
  };
  for (int i = 0; i < 100; ++i) frame();
  const std::uint64_t before = vh_bench::Allocations();
  for (auto _ : state) frame();
  ReportAllocations(state, before);
  state.counters["ns_per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["people_found"] = static_cast<double>(people.size());
}
BENCHMARK(BM_WatcherFrameBatched)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  Room room;
  RaycastHit hit;
  int i = 0, hits = 0;
  for (int k = 0; k < 1000; ++k) hits += Physics::Raycast(Room::Head(), room.Direction(k % kRays), hit, kReach, kRayMask);
  const std::uint64_t before = vh_bench::Allocations();
  for (auto _ : state) {
    hits += Physics::Raycast(Room::Head(), room.Direction(i), hit, kReach, kRayMask);
    i = i + 1 == kRays ? 0 : i + 1;
  }
  benchmark::DoNotOptimize(hits);
  ReportAllocations(state, before);
}
BENCHMARK(BM_Raycast);

void BM_OverlapSphere(benchmark::State& state) {
  Room room;
  std::vector<Ref<Collider>> people;
  for (int k = 0; k < 100; ++k) Physics::OverlapSphere(Room::Head(), kReach, kPeopleMask, people);
  const std::uint64_t before = vh_bench::Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(Physics::OverlapSphere(Room::Head(), kReach, kPeopleMask, people));
  ReportAllocations(state, before);
}
BENCHMARK(BM_OverlapSphere);

// A fixed step of the room: sync, trigger pairs, three bodies falling onto the floor and resting.
void BM_FixedStep(benchmark::State& state) {
  Room room;
  Runtime& rt = room.runtime();
  for (int i = 0; i < 3; ++i) {
    GameObject& crate = rt.CreateObject("Crate");
    crate.transform().SetLocalPosition({1.5f * static_cast<float>(i) - 1.5f, 2.0f + static_cast<float>(i), 1.0f});
    crate.AddComponent<BoxCollider>()->SetSize(glm::vec3(0.4f));
    crate.AddComponent<Rigidbody>();
  }
  PhysicsWorld& world = PhysicsWorld::Current();
  for (int k = 0; k < 300; ++k) world.OnFixedStep();
  const std::uint64_t before = vh_bench::Allocations();
  for (auto _ : state) {
    room.MoveSomeone();
    world.OnFixedStep();
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond);

// The same shapes in a plain btCollisionWorld (bench/plain_bullet.h).
void AddTo(bench::PlainBulletWorld& world, const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces) {
    if (p.kind == Piece::Box) world.AddBox(p.position, p.yaw, p.size, p.layer);
    else if (p.kind == Piece::Sphere) world.AddSphere(p.position, p.size.x, p.layer);
    else world.AddCapsule(p.position, p.size.x, p.size.y, p.layer);
  }
  world.Ready();
}

void BM_PlainBulletRayTest(benchmark::State& state) {
  bench::PlainBulletWorld world;
  AddTo(world, RoomPieces());
  Room directions;
  const int mask = bench::PlainBulletWorld::Mask({kObstacle, kFloor});
  int i = 0, hits = 0;
  const std::uint64_t before = vh_bench::Allocations();
  for (auto _ : state) {
    hits += world.Ray(Room::Head(), Room::Head() + glm::normalize(directions.Direction(i)) * kReach, mask);
    i = i + 1 == kRays ? 0 : i + 1;
  }
  benchmark::DoNotOptimize(hits);
  ReportAllocations(state, before);
}
BENCHMARK(BM_PlainBulletRayTest);

// Our ray and Bullet's side by side on one world of Arg colliders (the room and boxes around it):
// each iteration casts the watcher's 51 rays through each, timed apart. Counters: ns a ray for each
// and their ratio (ours / Bullet's), so that both are read from the same run of the machine.
void BM_RayVsBullet(benchmark::State& state) {
  const int total = static_cast<int>(state.range(0));
  const int extra = total > 60 ? total - 60 : 0;
  Room room(extra);
  bench::PlainBulletWorld bullet;
  AddTo(bullet, RoomPieces(extra));
  const int mask = bench::PlainBulletWorld::Mask({kObstacle, kFloor});
  RaycastHit hit;
  int hits = 0;
  for (int k = 0; k < 100; ++k) hits += Physics::Raycast(Room::Head(), room.Direction(k % kRays), hit, kReach, kRayMask);
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, theirs{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kRays; ++i) hits += Physics::Raycast(Room::Head(), room.Direction(i), hit, kReach, kRayMask);
    const auto t1 = Clock::now();
    for (int i = 0; i < kRays; ++i)
      hits += bullet.Ray(Room::Head(), Room::Head() + glm::normalize(room.Direction(i)) * kReach, mask);
    const auto t2 = Clock::now();
    ours += t1 - t0;
    theirs += t2 - t1;
  }
  benchmark::DoNotOptimize(hits);
  const double rays = static_cast<double>(state.iterations()) * kRays;
  const double oursNs = std::chrono::duration<double, std::nano>(ours).count() / rays;
  const double theirsNs = std::chrono::duration<double, std::nano>(theirs).count() / rays;
  state.counters["colliders"] = static_cast<double>(bullet.size());
  state.counters["ns_per_ray"] = oursNs;
  state.counters["bullet_ns_per_ray"] = theirsNs;
  state.counters["vs_bullet"] = oursNs / theirsNs;
}
BENCHMARK(BM_RayVsBullet)->Arg(60)->Arg(555)->Arg(5000)->Unit(benchmark::kMicrosecond);


}  // namespace
