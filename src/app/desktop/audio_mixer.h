#pragma once
// The desktop's audio output: after every frame it reads the voices sounding in the audio model
// (AudioSystem::GetVoices), synthesizes their clips from the clip table and queues a little more
// sound than the device has left to play. With no audio device (Xvfb, CI) it stays silent and says so
// once in the log.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/clip_synth.h"
#include "platform/audio/audio_system.h"

namespace vh {
class Runtime;
}

namespace vh::desktop {

class AudioMixer {
 public:
  static constexpr int kRate = 48000;           // samples per second
  static constexpr double kAhead = 0.06;        // s of sound kept queued
  static constexpr double kResync = 0.25;       // s of drift from the model before a voice jumps

  // open false: silent from the start (--mute, off-screen runs).
  explicit AudioMixer(bool open);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  [[nodiscard]] bool enabled() const { return device_ != 0; }
  void Update(Runtime& rt);
  [[nodiscard]] std::size_t voices() const { return tracks_.size(); }

 private:
  struct Track {
    const AudioSource* source = nullptr;
    std::string clip;
    bool oneShot = false;
    bool loop = false;
    double time = 0.0;  // s into the clip, as the mixer has played it
    float volume = 1.0f;
    float pitch = 1.0f;
    const ClipSynth* synth = nullptr;
    bool matched = false;
  };
  const ClipSynth* SynthFor(Runtime& rt, const std::string& clip);

  std::uint32_t device_ = 0;
  std::vector<AudioVoice> voices_;
  std::vector<Track> tracks_;
  std::map<std::string, std::unique_ptr<ClipSynth>, std::less<>> synths_;
  std::vector<float> mix_;
};

}  // namespace vh::desktop
