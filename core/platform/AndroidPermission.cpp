#include "core/platform/AndroidPermission.h"

#include "core/platform/NativePlugin.h"
#include "engine/device/Log.h"

namespace VLCore
{
bool AndroidPermission::HasUserAuthorizedPermission(const std::string& permission)
{
    if (permission == EXTERNAL_STORAGE_WRITE) return NativePlugin::WritePermissionGranted();
    // A desktop process has no other runtime permissions to withhold.
    return true;
}

void AndroidPermission::RequestUserPermission(const std::string& permission)
{
    ++s_requests;
    engine::Log::Info("permission requested: " + permission);
    if (permission == EXTERNAL_STORAGE_WRITE) NativePlugin::SetWritePermissionGranted(true);
}
} // namespace VLCore
