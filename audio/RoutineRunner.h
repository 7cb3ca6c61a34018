#pragma once
#include "core/SceneSingleton.h"

namespace VLAudio
{
// The object framework routines run on when they belong to no scene component of their own
// (channel volume fades of the audio service, which is a plain object). Kept across scene loads.
class RoutineRunner : public VLCore::SceneSingleton<RoutineRunner>
{
public:
    bool PerisistBetweenScenes() override { return true; }
    static void RegisterType();
};
} // namespace VLAudio
