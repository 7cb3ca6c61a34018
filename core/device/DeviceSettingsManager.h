/*
 * Makes device settings available as a scene component that passes each query straight to the
 * AndroidDeviceSettings object it owns. The answers are not stored, so repeated calls ask again.
 */
#pragma once
#include <memory>
#include <string>

#include "core/device/AndroidDeviceSettings.h"
#include "engine/scene/Component.h"

namespace VLCore
{
// The device settings service, on its own scene object made at start-up.
class DeviceSettingsManager : public engine::Component
{
public:
    // The settings object is made here and never replaced, which is why the methods below use the
    // pointer without a null test.
    DeviceSettingsManager() : m_deviceSettings(std::make_unique<AndroidDeviceSettings>()) {}

    std::string GetCountry() const { return m_deviceSettings->GetCountry(); }
    std::string GetLanguageCode() const { return m_deviceSettings->GetLanguageCode(); }
    int GetNumKeyboards() const { return m_deviceSettings->GetNumKeyboards(); }
    std::string GetKeyboardLanguage() const { return m_deviceSettings->GetKeyboardLanguage(); }
    bool CheckWriteExternalPermission() const { return m_deviceSettings->CheckWriteExternalPermission(); }
    void RequestWriteExternalStoragePermission() const { m_deviceSettings->RequestWriteExternalStoragePermission(); }

    static void RegisterType();

private:
    std::unique_ptr<AndroidDeviceSettings> m_deviceSettings;
};
} // namespace VLCore
