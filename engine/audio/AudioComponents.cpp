/*
 * Makes AudioSource available to content by running its own type registration.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"

namespace engine
{
void RegisterAudioComponents() { AudioSource::RegisterType(); }
} // namespace engine
