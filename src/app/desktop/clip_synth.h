#pragma once
// Synthesizes the game's clips from their descriptions in the clip table (content/audio/clips.json):
// a sample is a function of the time into the clip, so the mixer can start, loop and seek a voice
// anywhere. Kinds: click, notes, noise, alarm, music; an unknown kind gives a soft beep.
#include <cstdint>
#include <string>
#include <vector>

namespace vh {
struct AudioClipInfo;
}

namespace vh::desktop {

class ClipSynth {
 public:
  enum class Kind : std::uint8_t { Click, Notes, Noise, Alarm, Music, Beep };
  enum class Wave : std::uint8_t { Sine, Square, Triangle };

  explicit ClipSynth(const AudioClipInfo& info);

  // The sample (about -1..1) at t seconds into the clip.
  [[nodiscard]] float Sample(double t) const;
  [[nodiscard]] float length() const { return length_; }
  [[nodiscard]] Kind kind() const { return kind_; }

 private:
  [[nodiscard]] float Noise(double t) const;

  Kind kind_ = Kind::Beep;
  Wave wave_ = Wave::Sine;
  float length_ = 1.0f;     // s
  float frequency_ = 1000;  // Hz (click, beep)
  float decay_ = 0.04f;     // s (click)
  std::vector<int> notes_;  // MIDI numbers (notes)
  float noteLength_ = 0.2f; // s
  float lowpass_ = 1000;    // Hz (noise)
  float attack_ = 0.01f, release_ = 0.1f;  // s (noise)
  float low_ = 660, high_ = 880, rate_ = 4;  // Hz, Hz, alternations per second (alarm)
  float tempo_ = 100;       // beats per minute (music)
  std::vector<std::vector<int>> chords_;
};

// Frequency of a MIDI note number (69 is A4 = 440 Hz).
float MidiToHz(float note);

}  // namespace vh::desktop
