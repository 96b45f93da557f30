/*
 * Turns a clip's description into sound on demand. The constructor reads the parameters once,
 * fills gaps with defaults and raises some values to a floor; after that Sample picks a formula by
 * kind and works out one value from the time alone. Sample writes no member, so calls may come in
 * any order and repeat with the same result. Osc, Hash and MidiToHz supply tones, noise and
 * pitches, and an envelope in most cases shapes the loudness.
 */
#include "app/desktop/clip_synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace vh::desktop {
namespace {

constexpr double kTwoPi = 6.283185307179586;

float Osc(ClipSynth::Wave w, double phase) {  // phase in cycles
  double f = phase - std::floor(phase);
  switch (w) {
    case ClipSynth::Wave::Square: return f < 0.5 ? 0.6f : -0.6f;  // quieter: squares are loud
    // Falls from 1 at f = 0 to -1 at f = 0.5 and climbs back, so f = 0.25 gives 0.
    case ClipSynth::Wave::Triangle: return static_cast<float>(4.0 * std::fabs(f - 0.5) - 1.0);
    case ClipSynth::Wave::Sine: break;
  }
  return static_cast<float>(std::sin(kTwoPi * f));
}

// White noise as a function of a sample index: the same clip sounds the same every time.
float Hash(std::int64_t n) {
  // Unsigned arithmetic wraps by definition, which matters because Noise asks for negative indices
  // near the start of a clip.
  auto x = static_cast<std::uint64_t>(n) * 0x9E3779B97F4A7C15ull;
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 29;
  // The top 24 bits give 0 to 2^24 - 1; dividing by 2^23 and subtracting 1 maps them to -1 up to
  // just under 1.
  return static_cast<float>(x >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}

float Number(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

}  // namespace

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

ClipSynth::ClipSynth(const AudioClipInfo& info) : length_(info.length) {
  const nlohmann::json& p = info.params;
  const std::string& s = info.synth;
  kind_ = s == "click" ? Kind::Click : s == "notes" ? Kind::Notes : s == "noise" ? Kind::Noise
        : s == "alarm" ? Kind::Alarm : s == "music" ? Kind::Music : Kind::Beep;
  if (auto it = p.find("wave"); it != p.end() && it->is_string()) {
    std::string w = it->get<std::string>();
    wave_ = w == "square" ? Wave::Square : w == "triangle" ? Wave::Triangle : Wave::Sine;
  }
  frequency_ = Number(p, "frequency", kind_ == Kind::Click ? 1800.0f : 880.0f);
  // Sample divides by decay_, noteLength_, attack_, release_ and tempo_, and Noise by lowpass_, so
  // the floors keep a zero or negative entry from reaching those divisions.
  decay_ = std::max(1e-3f, Number(p, "decay", 0.04f));
  noteLength_ = std::max(1e-3f, Number(p, "noteLength", 0.2f));
  lowpass_ = std::max(20.0f, Number(p, "lowpass", 1000.0f));
  attack_ = std::max(1e-4f, Number(p, "attack", 0.01f));
  release_ = std::max(1e-4f, Number(p, "release", 0.1f));
  low_ = Number(p, "low", 660.0f);
  high_ = Number(p, "high", 880.0f);
  rate_ = std::max(0.1f, Number(p, "rate", 4.0f));
  tempo_ = std::max(10.0f, Number(p, "tempo", 100.0f));
  if (auto it = p.find("notes"); it != p.end() && it->is_array())
    for (const auto& n : *it)
      if (n.is_number()) notes_.push_back(n.get<int>());
  if (auto it = p.find("chords"); it != p.end() && it->is_array())
    for (const auto& c : *it) {
      std::vector<int> chord;
      if (c.is_array())
        for (const auto& n : c)
          if (n.is_number()) chord.push_back(n.get<int>());
      // Empty chords are dropped because the music case takes a remainder by chord.size() and
      // reads chord[0].
      if (!chord.empty()) chords_.push_back(std::move(chord));
    }
}

float ClipSynth::Noise(double t) const {
  // A cheap low-pass: the average of white noise over a window of about one cutoff period.
  constexpr double kRate = 48000.0;
  auto n = static_cast<std::int64_t>(t * kRate);
  // At 1000 Hz this is 48000 / 1000 / 2 = 24 samples; at 20 Hz it would be 1200, and the cap of 64
  // bounds the work per sample.
  int window = std::clamp(static_cast<int>(kRate / lowpass_ / 2.0), 1, 64);
  float sum = 0.0f;
  for (int k = 0; k < window; ++k) sum += Hash(n - k);
  // Scaled back to the loudness of the unfiltered noise, rare peaks clipped.
  return std::clamp(0.9f * sum / std::sqrt(static_cast<float>(window)), -1.0f, 1.0f);
}

float ClipSynth::Sample(double t) const {
  if (t < 0.0) return 0.0f;
  auto tf = static_cast<float>(t);
  switch (kind_) {
    case Kind::Click: {
      float env = std::exp(-tf / decay_);
      return env * (0.7f * std::sin(static_cast<float>(kTwoPi) * frequency_ * tf) + 0.3f * Hash(static_cast<std::int64_t>(t * 48000.0)));
    }
    case Kind::Notes: {
      if (notes_.empty()) return 0.0f;
      // With noteLength_ 0.2, t = 0.5 falls in note 2, 0.1 s after its start.
      auto i = static_cast<std::size_t>(tf / noteLength_);
      if (i >= notes_.size()) return 0.0f;
      float local = tf - static_cast<float>(i) * noteLength_;
      // A pluck: a fast attack and an exponential fall.
      float env = std::min(1.0f, local / 0.005f) * std::exp(-local * 6.0f / noteLength_);
      return 0.6f * env * Osc(wave_, MidiToHz(static_cast<float>(notes_[i])) * t);
    }
    case Kind::Noise: {
      // The second factor counts down to the end: with length 1 and release 0.1, t = 0.95 gives
      // 0.5.
      float env = std::min(1.0f, tf / attack_) * std::clamp((length_ - tf) / release_, 0.0f, 1.0f);
      return 0.7f * env * Noise(t);
    }
    case Kind::Alarm: {
      // At rate 4, t = 0.1 truncates to 0 and plays low_, while t = 0.3 truncates to 1 and plays
      // high_.
      bool highTone = static_cast<int>(tf * rate_) % 2 == 1;
      float f = highTone ? high_ : low_;
      return 0.35f * Osc(Wave::Square, f * t);
    }
    case Kind::Music: {
      if (chords_.empty()) return 0.0f;
      double beat = 60.0 / tempo_;
      double eighth = beat * 0.5;
      // At tempo 100 an eighth lasts 0.3 s and a chord holds for eight of them, so t = 2.5 is step
      // 8, where the next chord begins.
      auto step = static_cast<std::int64_t>(t / eighth);
      double local = t - static_cast<double>(step) * eighth;
      const std::vector<int>& chord = chords_[static_cast<std::size_t>(step / 8) % chords_.size()];
      // The step count runs on across bars, so a three-note chord in the second bar starts at note
      // 8 % 3 = 2, not at its first.
      int note = chord[static_cast<std::size_t>(step) % chord.size()] + 12;
      float env = std::min(1.0f, static_cast<float>(local) / 0.01f) * std::exp(-static_cast<float>(local) * 5.0f);
      float arp = 0.3f * env * Osc(wave_, MidiToHz(static_cast<float>(note)) * t);
      // A soft bass on the chord's root, one per bar.
      double bar = t - std::floor(t / (beat * 4.0)) * beat * 4.0;
      float bassEnv = std::exp(-static_cast<float>(bar) * 1.2f);
      float bass = 0.25f * bassEnv * Osc(Wave::Sine, MidiToHz(static_cast<float>(chord[0] - 12)) * t);
      return arp + bass;
    }
    case Kind::Beep:
      break;
  }
  float env = std::min(1.0f, tf / 0.01f) * std::clamp((length_ - tf) / 0.05f, 0.0f, 1.0f);
  return 0.3f * env * std::sin(static_cast<float>(kTwoPi) * frequency_ * tf);
}

}  // namespace vh::desktop
