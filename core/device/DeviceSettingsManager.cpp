/*
 * Adds the device settings component to the component registry under a fixed name.
 */
#include "core/device/DeviceSettingsManager.h"

#include "engine/content/ComponentRegistry.h"

namespace VLCore
{
void DeviceSettingsManager::RegisterType()
{
    engine::ComponentRegistry::Instance().Register<DeviceSettingsManager>("VLCore.DeviceSettingsManager");
}
} // namespace VLCore
