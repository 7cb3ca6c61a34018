#pragma once

namespace engine
{
// Registers the audio components with the content registry.
void RegisterAudioComponents();
} // namespace engine
