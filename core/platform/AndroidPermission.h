#pragma once
#include <string>

namespace VLCore
{
// The system's runtime permissions, behind the calls the Android bridge offers. On the desktop
// only the external-storage write permission is known; it shares its state with the native
// plugin's stand-in.
class AndroidPermission
{
public:
    static constexpr const char* EXTERNAL_STORAGE_WRITE = "android.permission.WRITE_EXTERNAL_STORAGE";

    static bool HasUserAuthorizedPermission(const std::string& permission);
    static void RequestUserPermission(const std::string& permission);
    // How many requests the system has been asked for (tests).
    static int RequestCount() { return s_requests; }
    static void Reset() { s_requests = 0; }

private:
    static inline int s_requests = 0;
};
} // namespace VLCore
