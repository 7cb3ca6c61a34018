#pragma once

namespace VLAudio
{
// Registers the audio service's component types with the content loader.
void RegisterAudioComponents();
} // namespace VLAudio
