#pragma once
// Registers the audio components (AudioSource, AudioListener) with their fields and handlers.
namespace vh {

void RegisterAudioTypes();

}  // namespace vh
