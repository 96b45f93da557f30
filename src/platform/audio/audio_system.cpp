/*
 * Keeps the list of sources that may sound and a fixed ring of recent play events, and derives the
 * current voices on demand. Sources enter through Add and leave through Remove, and Record logs
 * what they play. GetVoices reads the live state of the listed sources, and Report combines those
 * voices with the ring as JSON. The list holds plain pointers, so a source must be removed before
 * it is destroyed.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace vh {

AudioSystem* AudioSystem::Current() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->GetSubsystem<AudioSystem>() : nullptr;
}

void AudioSystem::Add(AudioSource* source) {
  // A second Add of the same source changes nothing; a duplicate entry would make GetVoices list
  // its sounds twice.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Remove(AudioSource* source) { std::erase(sources_, source); }

AudioSystem::AudioSystem(Runtime& /*runtime*/) : ring_(kRecentEvents) {
  // Room for usual names and paths, so that recording a sound in play allocates nothing.
  for (AudioPlayEvent& e : ring_) {
    e.clip.reserve(32);
    e.source.reserve(64);
  }
}

void AudioSystem::Record(double time, std::string_view kind, std::string_view clip, const GameObject& source,
                         float volume) {
  ++total_;
  AudioPlayEvent* e = nullptr;
  if (held_ < kRecentEvents) {
    e = &ring_[held_++];
  } else {
    // When full, the oldest slot is reused and first_ moves on: event 257 overwrites slot 0, and
    // reading then starts at slot 1 and wraps round to 0.
    e = &ring_[first_];
    first_ = (first_ + 1) % kRecentEvents;
  }
  e->time = time;
  e->kind.assign(kind);
  e->clip.assign(clip);
  source.PathInto(e->source);
  e->volume = volume;
}

void AudioSystem::GetVoices(std::vector<AudioVoice>& out) const {
  out.clear();
  for (const AudioSource* s : sources_) {
    // Pausing a source silences its one-shots too, not just its main clip.
    if (s->isPaused()) continue;
    // A muted source still yields voices, at volume 0, so their times stay visible.
    float base = s->mute ? 0.0f : s->volume.get() * listenerVolume;
    glm::vec3 pos = s->transform().position();
    if (s->isPlaying()) {
      AudioVoice v;
      v.source = s;
      v.clip = &s->clip.name;
      v.volume = base;
      v.pitch = s->pitch;
      v.time = s->time();
      v.loop = s->loop;
      v.position = pos;
      out.push_back(v);
    }
    for (const AudioSource::OneShot& o : s->oneShots()) {
      AudioVoice v;
      v.source = s;
      v.clip = &o.clip.name;
      v.volume = base * o.volumeScale;
      v.pitch = s->pitch;
      v.time = o.time;
      v.oneShot = true;
      v.position = pos;
      out.push_back(v);
    }
  }
}

void AudioSystem::Report(nlohmann::json& out) const {
  nlohmann::json recent = nlohmann::json::array();
  for (const AudioPlayEvent& e : this->recent())
    recent.push_back({{"time", e.time}, {"kind", e.kind}, {"clip", e.clip}, {"source", e.source}, {"volume", e.volume}});
  std::vector<AudioVoice> voices;
  GetVoices(voices);
  nlohmann::json playing = nlohmann::json::array();
  for (const AudioVoice& v : voices)
    playing.push_back({{"clip", *v.clip}, {"source", v.source->gameObject().Path()}, {"volume", v.volume},
                       {"time", v.time}, {"loop", v.loop}, {"oneShot", v.oneShot}});
  out["audio"] = {{"listenerVolume", listenerVolume}, {"recent", recent}, {"playing", playing}};
}

}  // namespace vh
