#pragma once
// An audio source: plays its clip (once or looping) and any number of one-shot clips layered over
// it, at a volume (0..1) and pitch (playback rate). Headless nothing is heard: the source keeps
// time, clips end after their length, and the AudioSystem records what played and lists the voices
// sounding now for the desktop mixer.
//
// The engine's rules kept here:
// - Play restarts the clip from the beginning, except on a paused source, where it resumes (as
//   UnPause does). isPlaying is about the clip only, not the one-shots, and is false while paused.
// - Pause and UnPause act on the clip and the one-shots; Stop silences both.
// - Disabling the source or deactivating its object stops it; playOnAwake plays the clip each time
//   the source becomes enabled. Unlike the engine, playOnAwake defaults to off, so that a sound plays
//   only where content or code asks for it.
// - Time advances in the source's Update, by the frame time times the pitch.
#include <vector>

#include "platform/animation/clamped01.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/runtime.h"

namespace vh {

class AudioSource : public Component {
 public:
  AudioClip clip;
  Clamped01 volume{1.0f};  // 0..1
  float pitch = 1.0f;      // playback rate; 1 is normal
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  struct OneShot {
    AudioClip clip;
    float volumeScale = 1.0f;
    float time = 0.0f;  // s into the clip
  };

  ~AudioSource() override;

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Layers clip over whatever plays, at volume x volumeScale; it ends at the clip's end.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);

  [[nodiscard]] bool isPlaying() const { return playing_ && !paused_; }
  [[nodiscard]] bool isPaused() const { return paused_; }
  [[nodiscard]] float time() const { return time_; }  // s into the clip
  void SetTime(float seconds);
  [[nodiscard]] const std::vector<OneShot>& oneShots() const { return oneShots_; }

  // Advances the clip and the one-shots by dt seconds (Update does this with the frame time).
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Record(const char* kind, const AudioClip& c, float volumeScale) const;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  std::vector<OneShot> oneShots_;
  bool registered_ = false;
};

// Where the player hears from; one per scene, usually on the camera. The volume of everything heard
// (the engine's AudioListener.volume) is a setting of the running audio system.
class AudioListener : public Component {
 public:
  [[nodiscard]] static float volume();
  static void SetVolume(float v);  // clamped to 0..1
};

// Registers AudioSource and AudioListener with the type registry.
void RegisterAudioSource();

}  // namespace vh
