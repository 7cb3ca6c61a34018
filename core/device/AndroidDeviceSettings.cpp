/*
 * Answers each device query by calling a static method of a single plugin class by name. Nothing
 * is cached, so each call goes to the plugin again. The names are plain strings the compiler
 * cannot check, so they must match the plugin's own.
 */
#include "core/device/AndroidDeviceSettings.h"

#include "core/platform/NativePlugin.h"

namespace VLCore
{
namespace
{
constexpr const char* CLASS = NativePlugin::DEVICE_LOCATION_CLASS;
}

std::string AndroidDeviceSettings::GetCountry() const { return NativePlugin::CallStaticString(CLASS, "GetCountry"); }
std::string AndroidDeviceSettings::GetLanguageCode() const
{
    return NativePlugin::CallStaticString(CLASS, "GetLanguageCode");
}
int AndroidDeviceSettings::GetNumKeyboards() const { return NativePlugin::CallStaticInt(CLASS, "GetNumKeyboards"); }
std::string AndroidDeviceSettings::GetKeyboardLanguage() const
{
    return NativePlugin::CallStaticString(CLASS, "GetKeyboardLanguage");
}
bool AndroidDeviceSettings::CheckWriteExternalPermission() const
{
    return NativePlugin::CallStaticBool(CLASS, "CheckWriteExternalPermission");
}
void AndroidDeviceSettings::RequestWriteExternalStoragePermission() const
{
    // No result comes back, so use CheckWriteExternalPermission to learn the outcome.
    NativePlugin::CallStatic(CLASS, "RequestWriteExternalStoragePermission");
}
} // namespace VLCore
