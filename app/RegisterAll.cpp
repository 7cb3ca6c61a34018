/*
 * Gathers the registration functions of the separate folders behind one call, which main makes
 * before it loads the project and the first scene.
 */
#include "app/RegisterAll.h"

#include "analytics/RegisterAnalyticsComponents.h"
#include "audio/RegisterAudioComponents.h"
#include "core/RegisterCoreComponents.h"
#include "engine/content/EngineComponents.h"
#include "game/RegisterGameComponents.h"
#include "haptics/RegisterHapticsComponents.h"
#include "level/RegisterLevelComponents.h"
#include "motion/RegisterMotionComponents.h"
#include "progression/RegisterProgressionComponents.h"
#include "startup/RegisterStartupComponents.h"
#include "ui/RegisterUserInterfaceComponents.h"
#include "util/RegisterUtilComponents.h"

namespace dartline
{
void RegisterAllComponents()
{
    // One call per folder, bottom up; each folder registers only its own types.
    engine::RegisterEngineComponents();
    VLCore::RegisterCoreComponents();
    VLAnalytics::RegisterAnalyticsComponents();
    VLAudio::RegisterAudioComponents();
    VLHaptics::RegisterHapticsComponents();
    VLUserInterface::RegisterUserInterfaceComponents();
    RegisterLevelComponents();
    // Motion, util and progression share one namespace but register separately, so leaving out one
    // call leaves out that folder's types.
    VLGameplay::RegisterMotionComponents();
    VLGameplay::RegisterUtilComponents();
    VLGameplay::RegisterProgressionComponents();
    // Startup shares the VLCore namespace with core, yet has its own call.
    VLCore::RegisterStartupComponents();
    RegisterGameComponents();
}
} // namespace dartline
