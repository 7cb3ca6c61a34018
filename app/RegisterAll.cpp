#include "app/RegisterAll.h"

#include "analytics/RegisterAnalyticsComponents.h"
#include "audio/RegisterAudioComponents.h"
#include "startup/RegisterCoreComponents.h"
#include "engine/content/EngineComponents.h"
#include "game/flow/RegisterGameFlow.h"
#include "game/throw/GamePlayComponents.h"
#include "haptics/RegisterHapticsComponents.h"
#include "util/RegisterUtilComponents.h"

namespace dartline
{
void RegisterAllComponents()
{
    engine::RegisterEngineComponents();
    VLCore::RegisterCoreComponents();
    VLAnalytics::RegisterAnalyticsComponents();
    VLAudio::RegisterAudioComponents();
    VLHaptics::RegisterHapticsComponents();
    VLGameplay::RegisterUtilComponents();
    RegisterGameFlowComponents();
    RegisterGamePlayComponents();
}
} // namespace dartline
