#include "app/desktop/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace vh::desktop {

namespace {

// True when the kernel lists no sound card: ALSA would only print its failure to stderr.
bool NoSoundCards() {
  std::ifstream cards("/proc/asound/cards");
  if (!cards) return true;
  std::string first;
  std::getline(cards, first);
  return first.empty() || first.find("no soundcards") != std::string::npos;
}

// Starts the first audio driver that works. SDL_AUDIODRIVER, when set, decides alone. Otherwise the
// file and null drivers are never taken, and with no sound card only the sound servers are tried
// (the device drivers would only print their failures to stderr).
bool InitAudioDriver(std::string& why) {
  if (const char* env = std::getenv("SDL_AUDIODRIVER"); env && *env) {
    if (SDL_AudioInit(env) == 0) return true;
    why = SDL_GetError();
    return false;
  }
  bool noCards = NoSoundCards();
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    std::string name = SDL_GetAudioDriver(i);
    if (name == "disk" || name == "dummy" || (noCards && name != "pulseaudio" && name != "pipewire")) continue;
    if (SDL_AudioInit(name.c_str()) == 0) return true;
    why += (why.empty() ? "" : "; ") + name + ": " + SDL_GetError();
  }
  if (why.empty()) why = "no driver to try";
  return false;
}

}  // namespace

AudioMixer::AudioMixer(bool open) {
  if (!open) return;
  std::string why;
  if (!InitAudioDriver(why)) {
    Debug::Logf("Audio: no audio output ({}); playing silently", why);
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    Debug::Logf("Audio: no audio device ({}); playing silently", SDL_GetError());
    SDL_AudioQuit();
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
  Debug::Logf("Audio: {} at {} Hz", SDL_GetCurrentAudioDriver(), have.freq);
  mix_.reserve(static_cast<std::size_t>(kRate));
}

AudioMixer::~AudioMixer() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_AudioQuit();
  }
}

const ClipSynth* AudioMixer::SynthFor(Runtime& rt, const std::string& clip) {
  auto it = synths_.find(clip);
  if (it != synths_.end()) return it->second.get();
  std::unique_ptr<ClipSynth> synth;
  if (const Content* content = rt.content()) {
    try {
      auto table = AudioClipTable::For(*content);
      if (const AudioClipInfo* info = table->Find(clip)) synth = std::make_unique<ClipSynth>(*info);
    } catch (const std::exception& e) {
      Debug::LogWarningf("Audio: {}", e.what());
    }
  }
  if (!synth) {
    AudioClipInfo beep;
    beep.name = clip;
    beep.length = AudioClipTable::kUnknownLength;
    synth = std::make_unique<ClipSynth>(beep);
  }
  return synths_.emplace(clip, std::move(synth)).first->second.get();
}

void AudioMixer::Update(Runtime& rt) {
  if (!device_) return;
  AudioSystem* sys = rt.GetSubsystem<AudioSystem>();
  voices_.clear();
  if (sys) sys->GetVoices(voices_);

  // Follow the model: a voice carries on in the track that played it; a new one starts where the
  // model says it is; tracks whose voice is gone end.
  for (Track& t : tracks_) t.matched = false;
  for (const AudioVoice& v : voices_) {
    if (!v.clip || v.clip->empty()) continue;
    Track* found = nullptr;
    for (Track& t : tracks_)
      if (!t.matched && t.source == v.source && t.oneShot == v.oneShot && t.clip == *v.clip &&
          std::fabs(t.time - v.time) < kResync + 0.1) {
        found = &t;
        break;
      }
    if (!found) {
      tracks_.push_back(Track{v.source, *v.clip, v.oneShot, v.loop, v.time, v.volume, v.pitch, SynthFor(rt, *v.clip), false});
      found = &tracks_.back();
    }
    found->matched = true;
    found->volume = v.volume;
    found->pitch = v.pitch;
    found->loop = v.loop;
  }
  std::erase_if(tracks_, [](const Track& t) { return !t.matched; });

  double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (2.0 * sizeof(float) * kRate);
  int frames = static_cast<int>((kAhead - queued) * kRate);
  if (frames <= 0) return;
  frames = std::min(frames, kRate / 5);
  mix_.assign(static_cast<std::size_t>(frames), 0.0f);
  for (Track& t : tracks_) {
    if (!t.synth || t.volume <= 0.0f) {
      t.time += static_cast<double>(frames) * t.pitch / kRate;
      continue;
    }
    double step = static_cast<double>(t.pitch) / kRate;
    double length = t.synth->length();
    for (int i = 0; i < frames; ++i) {
      if (t.time >= length) {
        if (!t.loop || length <= 0.0) break;
        t.time = std::fmod(t.time, length);
      }
      mix_[static_cast<std::size_t>(i)] += t.volume * t.synth->Sample(t.time);
      t.time += step;
    }
  }
  // A soft limit, so that many voices at once saturate instead of clipping hard.
  std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    float s = std::tanh(mix_[static_cast<std::size_t>(i)] * 0.8f);
    stereo[2 * static_cast<std::size_t>(i)] = s;
    stereo[2 * static_cast<std::size_t>(i) + 1] = s;
  }
  SDL_QueueAudio(device_, stereo.data(), static_cast<Uint32>(stereo.size() * sizeof(float)));
}

}  // namespace vh::desktop
