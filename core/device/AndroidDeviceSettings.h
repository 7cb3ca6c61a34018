#pragma once
#include <string>

namespace VLCore
{
// The device's settings as the native plugin's device-location class reports them.
class AndroidDeviceSettings
{
public:
    std::string GetCountry() const;
    std::string GetLanguageCode() const;
    int GetNumKeyboards() const;
    std::string GetKeyboardLanguage() const;
    bool CheckWriteExternalPermission() const;
    void RequestWriteExternalStoragePermission() const;
};
} // namespace VLCore
