/*
 * Makes the audio components known to the type registry: settings become fields, playback state is
 * read through getters, and the controls that take no arguments become handlers.
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_source.h"

namespace vh {

void RegisterAudioTypes() {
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
  // Has no fields to register, since its volume is static and not held per instance.
  r.Register<AudioListener>("AudioListener");
}

}  // namespace vh
