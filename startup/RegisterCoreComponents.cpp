#include "startup/RegisterCoreComponents.h"

#include "audio/AudioInterface.h"
#include "startup/Bootstrap.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/save/ProjectSaveDataInterface.h"
#include "engine/content/ComponentRegistry.h"
#include "haptics/HapticsManager.h"
#include "ui/CoreUIInterface.h"

namespace VLCore
{
void RegisterCoreComponents()
{
    Bootstrap::RegisterType();
    DeviceSettingsManager::RegisterType();
    UI::CoreUIInterface::RegisterType();
    VLAudio::AudioInterface::RegisterType();
    VLHaptics::HapticsManager::RegisterType();
    // The save store's bucket provider has no authored fields; it is registered with the rest of
    // the start-up object.
    engine::ComponentRegistry::Instance().Register<ProjectSaveDataInterface>("VLCore.ProjectSaveDataInterface");
}
} // namespace VLCore
