/*
 * Holds no registration details of its own: it hands over to each component type's static
 * RegisterType, one after another.
 */
#include "audio/RegisterAudioComponents.h"

#include "audio/AudioAutoButton.h"
#include "audio/AudioChannel.h"
#include "audio/AudioInterface.h"
#include "audio/RoutineRunner.h"

namespace VLAudio
{
void RegisterAudioComponents()
{
    AudioInterface::RegisterType();
    AudioChannel::RegisterType();
    AudioAutoButton::RegisterType();
    RoutineRunner::RegisterType();
}
} // namespace VLAudio
