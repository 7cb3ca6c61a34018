#include "core/RegisterCoreComponents.h"

#include "core/device/DeviceSettingsManager.h"
#include "core/save/ProjectSaveDataInterface.h"
#include "engine/content/ComponentRegistry.h"

namespace VLCore
{
void RegisterCoreComponents()
{
    DeviceSettingsManager::RegisterType();
    // The save store's bucket provider has no authored fields.
    engine::ComponentRegistry::Instance().Register<ProjectSaveDataInterface>("VLCore.ProjectSaveDataInterface");
}
} // namespace VLCore
