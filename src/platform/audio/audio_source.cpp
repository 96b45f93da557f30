/*
 * Keeps playback time for a clip and its layered one-shots and reports starts, pauses and stops to
 * the AudioSystem. Update drives Advance, which moves the times on and wraps or ends what has run
 * out. OnEnable adds the source to the system and OnDisable stops it and takes it out, with
 * registered_ tracking which holds. Without a system, time still runs but nothing is recorded.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/reflection.h"

namespace vh {
namespace {

float g_listenerVolumeWithoutSystem = 1.0f;

}  // namespace

// The system was handed this pointer in OnEnable, so it must be withdrawn here if OnDisable has
// not done so.
AudioSource::~AudioSource() {
  if (!registered_) return;
  if (AudioSystem* s = runtime().GetSubsystem<AudioSystem>()) s->Remove(this);
}

void AudioSource::Record(const char* kind, const AudioClip& c, float volumeScale) const {
  AudioSystem* s = runtime().GetSubsystem<AudioSystem>();
  if (!s) return;
  // A muted source is still recorded, at volume 0. Otherwise volume 0.5, scale 0.5 and listener
  // volume 1 give 0.25.
  s->Record(runtime().clock().time, kind, c.name, gameObject(),
            mute ? 0.0f : volume.get() * volumeScale * s->listenerVolume);
}

void AudioSource::Play() {
  if (paused_) {
    UnPause();
    return;
  }
  if (clip.IsNull()) return;
  clip.Length();  // look the length up now, while the content is at hand
  playing_ = true;
  time_ = 0.0f;
  Record("play", clip, 1.0f);
}

void AudioSource::Pause() {
  if (!playing_ && oneShots_.empty()) return;
  if (paused_) return;
  paused_ = true;
  Record("pause", clip, 1.0f);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Record("unpause", clip, 1.0f);
}

void AudioSource::Stop() {
  // Read before the state is cleared, so that stopping a silent source records nothing; a paused
  // one still counts as sounding.
  bool wasSounding = playing_ || !oneShots_.empty();
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
  oneShots_.clear();
  if (wasSounding) Record("stop", clip, 1.0f);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (oneShot.IsNull()) return;
  OneShot s{oneShot, volumeScale, 0.0f};
  // Looked up on the stored copy, since the argument is const and Advance needs the length there.
  s.clip.Length();
  if (oneShots_.capacity() == 0) oneShots_.reserve(4);
  oneShots_.push_back(std::move(s));
  Record("oneshot", oneShot, volumeScale);
}

void AudioSource::SetTime(float seconds) {
  float len = clip.IsNull() ? 0.0f : clip.Length();
  // For a 2 s clip, -1 becomes 0 and 5 becomes 2; with no clip the time is 0.
  time_ = seconds < 0.0f ? 0.0f : (seconds > len ? len : seconds);
}

void AudioSource::Advance(float dt) {
  if (paused_ || dt <= 0.0f) return;
  // Only the size of the pitch counts: at dt 0.1, pitch 2 and pitch -2 both step 0.2 s.
  float step = dt * std::fabs(pitch);
  if (playing_) {
    time_ += step;
    float len = clip.Length();
    if (time_ >= len) {
      if (loop) {
        // The overshoot carries into the next round: 2.3 s into a 2 s clip becomes 0.3 s.
        time_ = std::fmod(time_, len);
      } else {
        playing_ = false;
        time_ = 0.0f;
      }
    }
  }
  // Erasing moves the next one-shot into slot i, so i advances only when nothing was removed.
  for (std::size_t i = 0; i < oneShots_.size();) {
    OneShot& s = oneShots_[i];
    s.time += step;
    if (s.time >= s.clip.Length()) {
      oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));  // keeps the layering order
      continue;
    }
    ++i;
  }
}

void AudioSource::OnEnable() {
  if (AudioSystem* s = runtime().GetSubsystem<AudioSystem>(); s && !registered_) {
    s->Add(this);
    registered_ = true;
  }
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioSystem* s = runtime().GetSubsystem<AudioSystem>(); s && registered_) s->Remove(this);
  registered_ = false;
}

void AudioSource::Update() { Advance(static_cast<float>(runtime().clock().deltaTime)); }

// Being static, this has no runtime() to ask and goes by the current system instead.
float AudioListener::volume() {
  if (AudioSystem* s = AudioSystem::Current()) return s->listenerVolume;
  return g_listenerVolumeWithoutSystem;
}

void AudioListener::SetVolume(float v) {
  // Clamped before the branch, so both places that can hold the volume get a value in range.
  v = math::Clamp01(v);
  if (AudioSystem* s = AudioSystem::Current()) s->listenerVolume = v;
  else g_listenerVolumeWithoutSystem = v;
}

void RegisterAudioSource() {
  auto& r = TypeRegistry::Get();
  r.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Property("isPlaying", [](AudioSource& s) { return s.isPlaying(); })
      .Property("time", [](AudioSource& s) { return s.time(); })
      .Handler("Play", &AudioSource::Play)
      .Handler("Pause", &AudioSource::Pause)
      .Handler("UnPause", &AudioSource::UnPause)
      .Handler("Stop", &AudioSource::Stop);

  r.Register<AudioListener>("AudioListener");
}

}  // namespace vh
