#pragma once
// The audio subsystem: the sources that can sound, the voices sounding now (for the desktop mixer),
// the listener volume and a record of recent play events (for the runner's report). It mixes
// nothing; the desktop front end reads Voices() every frame and synthesizes the clips of the clip
// table.
#include <cstdint>
#include <string_view>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/subsystem.h"

namespace vh {

class Runtime;
class AudioSource;
class GameObject;

struct AudioPlayEvent {
  double time = 0.0;   // s of game time
  std::string kind;    // "play", "oneshot", "pause", "unpause", "stop"
  std::string clip;
  std::string source;  // object path of the source
  float volume = 0.0f; // effective volume at the time, 0..1
};

struct AudioVoice {
  const AudioSource* source = nullptr;
  const std::string* clip = nullptr;  // the clip's name, owned by the source
  float volume = 0.0f;                // effective: source x one-shot scale x listener, 0 when muted
  float pitch = 1.0f;
  float time = 0.0f;                  // s into the clip
  bool loop = false;
  bool oneShot = false;
  glm::vec3 position{0.0f};           // world position of the source
};

class AudioSystem final : public Subsystem {
 public:
  static constexpr std::size_t kRecentEvents = 256;

  explicit AudioSystem(Runtime& runtime);
  // The audio system of the running runtime, or nullptr.
  static AudioSystem* Current();

  float listenerVolume = 1.0f;  // 0..1, scales everything

  // Every voice sounding now, into out (cleared first; no allocation once it has grown).
  void GetVoices(std::vector<AudioVoice>& out) const;
  // The most recent play events (up to kRecentEvents), oldest first: a range for `for`.
  class Recent {
   public:
    class Iterator {
     public:
      Iterator(const AudioSystem& a, std::size_t i) : a_(&a), i_(i) {}
      const AudioPlayEvent& operator*() const { return a_->ring_[(a_->first_ + i_) % kRecentEvents]; }
      Iterator& operator++() {
        ++i_;
        return *this;
      }
      bool operator!=(const Iterator& o) const { return i_ != o.i_; }

     private:
      const AudioSystem* a_;
      std::size_t i_;
    };
    explicit Recent(const AudioSystem& a) : a_(a) {}
    [[nodiscard]] Iterator begin() const { return {a_, 0}; }
    [[nodiscard]] Iterator end() const { return {a_, a_.held_}; }
    [[nodiscard]] std::size_t size() const { return a_.held_; }

   private:
    const AudioSystem& a_;
  };
  [[nodiscard]] Recent recent() const { return Recent(*this); }
  // Play events since the runner's last mark.
  [[nodiscard]] std::uint64_t eventsSinceMark() const { return total_ - markTotal_; }

  // Called by the sources.
  void Add(AudioSource* source);
  void Remove(AudioSource* source);
  // Once the record is full, the oldest event's strings are written over: no allocation.
  void Record(double time, std::string_view kind, std::string_view clip, const GameObject& source, float volume);

  void OnMark() override { markTotal_ = total_; }
  void Report(nlohmann::json& out) const override;

 private:
  std::vector<AudioSource*> sources_;  // enabled sources, in the order they were enabled
  std::vector<AudioPlayEvent> ring_;  // kRecentEvents, their strings' room made up front
  std::size_t first_ = 0;             // index of the oldest
  std::size_t held_ = 0;              // events recorded, up to kRecentEvents
  std::uint64_t total_ = 0;
  std::uint64_t markTotal_ = 0;
};

}  // namespace vh
