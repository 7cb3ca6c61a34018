#pragma once
#include <string>
#include <variant>
#include <vector>

namespace VLCore
{
// The desktop stand-in for the maker's native Android library: static methods called by class
// name and method name, as the Android bridge calls them. Country and language come from the
// process locale (LC_ALL, else LC_MESSAGES, else LANG); the storage permission is reported as
// granted unless a test says otherwise, and a request grants it and remembers that.
class NativePlugin
{
public:
    static constexpr const char* BROADCAST_CLASS = "com.dovaradozodiz.apploudspeaker.Broadcast";
    static constexpr const char* DEVICE_LOCATION_CLASS = "com.dovaradozodiz.devicesettings.DeviceLocation";

    // What a static method returns: nothing, a bool, an int or a text.
    using Value = std::variant<std::monostate, bool, int, std::string>;

    // Calls className.method; an unknown class or method is reported and returns nothing.
    static Value CallStatic(const std::string& className, const std::string& method,
                            const std::vector<std::string>& arguments = {});
    // Typed forms: a missing or differently typed result reads as false, 0 or "".
    static bool CallStaticBool(const std::string& className, const std::string& method);
    static int CallStaticInt(const std::string& className, const std::string& method);
    static std::string CallStaticString(const std::string& className, const std::string& method);

    // The locale as the device reports it: language code ("en-GB") and country ("GB").
    static std::string LocaleLanguageCode();
    static std::string LocaleCountry();

    // The write-storage permission of the stand-in.
    static bool WritePermissionGranted() { return s_writePermissionGranted; }
    static void SetWritePermissionGranted(bool granted) { s_writePermissionGranted = granted; }
    static int WritePermissionRequests() { return s_writePermissionRequests; }

    // Whether "Start" was called on the broadcast class: notifications are forwarded from then on.
    static bool Broadcasting() { return s_broadcasting; }
    // The platform's low-memory warning, as the device would raise it (tests, the platform layer).
    static void RaiseLowMemory();

    // Back to a fresh device (tests).
    static void Reset();

private:
    static void StartBroadcast();
    static void RequestWritePermission();

    static inline bool s_writePermissionGranted = true;
    static inline int s_writePermissionRequests = 0;
    static inline bool s_broadcasting = false;
    static inline int s_lowMemoryToken = 0;
    static inline unsigned long long s_lowMemoryAppGeneration = 0;
};
} // namespace VLCore
