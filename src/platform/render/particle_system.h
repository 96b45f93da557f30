#pragma once
// A particle system: the simulation a renderer draws (positions, sizes, colours of live particles,
// world space). Emits at a rate while playing, optionally a burst at the start of each cycle, from a
// cone about its object's forward axis; particles move at their speed under an optional share of
// gravity and die at the end of their lifetime.
//
// Play/Stop/Pause act on child systems too unless told otherwise, as the engine's calls do. Stop
// ends emission at once (isPlaying turns false) and lets live particles die out, or clears them.
// Deactivating the object (or disabling the component) stops and clears; with playOnAwake it plays
// again when it comes back.
//
// Deterministic: each system draws from its own generator, seeded from the run's seed and its object
// path (or randomSeed), so effects never shift the game's own random numbers.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/random.h"
#include "platform/core/runtime.h"

namespace vh {

struct Particle {
  glm::vec3 position{0.0f};  // world units
  glm::vec3 velocity{0.0f};  // units per second
  float age = 0.0f;          // s
  float lifetime = 1.0f;     // s
  float size = 1.0f;         // units
  glm::vec4 color{1.0f};     // RGBA 0..1
};

class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;       // s, one emission cycle
  float startLifetime = 5.0f;  // s
  float startSpeed = 5.0f;     // units per second
  float startSize = 1.0f;      // units
  glm::vec4 startColor{1.0f};  // RGBA 0..1
  float gravityModifier = 0.0f;  // share of the 9.81 units/s² gravity
  float rateOverTime = 10.0f;    // particles per second while emitting
  int burstCount = 0;            // particles at the start of each cycle
  int maxParticles = 200;
  float shapeAngle = 25.0f;   // degrees, half-angle of the emission cone
  float shapeRadius = 0.0f;   // units, particles start within this distance of the object
  int randomSeed = 0;         // 0: from the run's seed and the object path

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, bool clear = false);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits count particles now, playing or not.
  void Emit(int count);
  // Advances the simulation by dt seconds (Update does this with the frame time).
  void Simulate(float dt);

  [[nodiscard]] bool isPlaying() const { return playing_ && !paused_; }
  [[nodiscard]] bool isPaused() const { return paused_; }
  [[nodiscard]] bool isEmitting() const { return playing_ && emitting_ && !paused_; }
  [[nodiscard]] bool IsAlive() const { return playing_ || !particles_.empty(); }
  [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
  [[nodiscard]] std::span<const Particle> particles() const { return particles_; }
  [[nodiscard]] float time() const { return time_; }  // s into the current cycle

  // For content bindings: Play and Stop with their defaults.
  void PlayAll() { Play(); }
  void StopAll() { Stop(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <class F>
  void ForEach(bool withChildren, F&& f);
  void Seed();

  std::vector<Particle> particles_;
  Random random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;  // fraction of a particle owed by the rate
};

// Registers ParticleSystem with the type registry.
void RegisterParticleSystem();

}  // namespace vh
