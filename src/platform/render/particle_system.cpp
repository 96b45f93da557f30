/*
 * Runs particles on the CPU. Play starts a cycle with a burst, then Update calls Simulate, which
 * ages and moves the particles and calls Emit for new ones. Three flags steer this: playing_ for a
 * running cycle, emitting_ while it still makes particles, and paused_ to freeze everything.
 * Particles live in world space, so moving the object affects only later ones.
 */
#include "platform/render/particle_system.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace vh {
namespace {

constexpr float kGravity = 9.81f;  // units/s², downwards
constexpr float kTwoPi = 6.28318530718f;

// FNV-1a: a hash that is the same on every platform, so seeds do not depend on the library.
std::uint64_t Hash(std::string_view s, std::uint64_t h = 1469598103934665603ull) {
  // Passing an earlier hash as h chains two strings into one value.
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

template <class F>
void Visit(GameObject& go, F& f) {
  for (const auto& c : go.components())
    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) f(*ps);
  for (Transform* child : go.transform().children()) Visit(child->gameObject(), f);
}

}  // namespace

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  Visit(gameObject(), f);
}

// Without a randomSeed, the config seed and the object's path decide, so a system repeats its
// pattern under the same config seed while systems at different paths differ.
void ParticleSystem::Seed() {
  seeded_ = true;
  std::uint64_t h = randomSeed != 0 ? static_cast<std::uint64_t>(randomSeed)
                                    : Hash(gameObject().Path(), Hash(std::to_string(runtime().config().seed)));
  random_.Seed(h);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    // Resuming keeps the cycle's time and particles and fires no new burst.
    if (ps.paused_) {
      ps.paused_ = false;
      return;
    }
    if (ps.playing_) return;
    ps.playing_ = true;
    ps.emitting_ = true;
    ps.time_ = 0.0f;
    ps.emitCarry_ = 0.0f;
    // Reserving up to the cap avoids reallocation while emitting. A negative cap becomes 0 first,
    // as the cast would turn it into a huge size.
    ps.particles_.reserve(static_cast<std::size_t>(std::max(0, ps.maxParticles)));
    ps.Emit(ps.burstCount);
  });
}

// Without clear, living particles fly on until they expire, because Simulate moves them before it
// looks at playing_.
void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForEach(withChildren, [clear](ParticleSystem& ps) {
    ps.playing_ = false;
    ps.emitting_ = false;
    ps.paused_ = false;
    if (clear) ps.particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    // Pausing an idle system would make the next Play merely lift the pause instead of starting a
    // cycle.
    if (ps.IsAlive()) ps.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  if (!seeded_) Seed();
  const glm::vec3 origin = transform().position();
  const glm::quat rot = transform().rotation();
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
    Particle p;
    // Directions fill a cone around local +z; a shapeAngle of 0 sends every particle straight
    // along it.
    float theta = random_.Range(0.0f, shapeAngle) * math::kDeg2Rad;
    float phi = random_.Range(0.0f, kTwoPi);
    glm::vec3 dir(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
    glm::vec3 offset(0.0f);
    if (shapeRadius > 0.0f) {
      // A point in the sphere: a direction and a radius with the cube root for an even spread.
      float z = random_.Range(-1.0f, 1.0f), a = random_.Range(0.0f, kTwoPi);
      // A random value of 0.125 gives half the radius, matching the eighth of the volume that lies
      // inside it.
      float r = shapeRadius * std::cbrt(random_.value());
      float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
      offset = glm::vec3(s * std::cos(a), s * std::sin(a), z) * r;
    }
    p.position = origin + rot * offset;
    p.velocity = rot * dir * startSpeed;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0.0f) return;
  const glm::vec3 g(0.0f, -kGravity * gravityModifier, 0.0f);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so order is not kept. i stays put because the moved
      // particle has not been stepped yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity changes first and the new value moves the particle: from rest with gravityModifier
    // 1 and dt 0.1, it reaches -0.981 and falls 0.0981.
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!playing_) return;
  if (emitting_) {
    time_ += dt;
    emitCarry_ += rateOverTime * dt;
    // The fraction carries over so low rates still emit: 25 per second at dt 0.1 gives 2.5, so 2
    // now with 0.5 kept, then 3 next step.
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    if (time_ >= duration) {
      // The overshoot stays in the new cycle: time 2.1 with duration 2 becomes 0.1. A duration of
      // 0 ends emission instead, as fmod by zero gives no number.
      if (looping && duration > 0.0f) {
        time_ = std::fmod(time_, duration);
        Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  // A finished cycle of a non-looping system stops playing once its particles are gone.
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

// Resetting playing_ also lets the Play in OnEnable begin a fresh cycle instead of returning
// early.
void ParticleSystem::OnDisable() { Stop(false, true); }

void ParticleSystem::Update() {
  Simulate(static_cast<float>(runtime().clock().deltaTime));
}

void RegisterParticleSystem() {
  auto& r = TypeRegistry::Get();
  r.Register<ParticleSystem>("ParticleSystem")
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Property("isPlaying", [](ParticleSystem& p) { return p.isPlaying(); })
      .Property("particleCount", [](ParticleSystem& p) { return p.particleCount(); })
      .Handler("Play", &ParticleSystem::PlayAll)
      .Handler("Stop", &ParticleSystem::StopAll);
}

}  // namespace vh
