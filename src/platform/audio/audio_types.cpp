/*
 * Forwards audio type registration to the source component's own registration function.
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_source.h"

namespace vh {

void RegisterAudioTypes() {
  RegisterAudioSource();
}

}  // namespace vh
