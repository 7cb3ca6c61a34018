/*
 * Answers static calls made by class and method name, using the process locale for country and
 * language and static flags for the storage permission and broadcasting. CallStatic is the single
 * dispatcher; the typed forms go through it and then read one alternative of the variant. "Start"
 * registers a low-memory listener with the current app, so a warning from RaiseLowMemory passes
 * through the app to the relay object in the scene. The flags are shared by the whole process and
 * last until Reset.
 */
#include "core/platform/NativePlugin.h"

#include <cctype>
#include <cstdlib>

#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "engine/scene/Component.h"

namespace VLCore
{
namespace
{
// The locale text the process runs under, as POSIX orders the variables.
std::string ProcessLocale()
{
    // An empty variable counts as unset: with LC_ALL="" and LANG="fr_FR.UTF-8", and LC_MESSAGES
    // missing, the result is the LANG text.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "";
}

struct LocaleParts
{
    std::string language;
    // Empty when the locale names no region.
    std::string region;
};

// "en_GB.UTF-8@euro" -> {"en", "GB"}; "C", "POSIX" and nothing read as English without a region.
LocaleParts ParseLocale(std::string text)
{
    // The encoding and modifier go first, so that "C.UTF-8" is cut to "C" and is caught by the
    // next test.
    if (auto at = text.find_first_of(".@"); at != std::string::npos) text.resize(at);
    if (text.empty() || text == "C" || text == "POSIX") return {"en", ""};
    LocaleParts parts;
    auto sep = text.find_first_of("_-");
    // Without a separator, sep is npos and substr takes the whole text: "fr" gives language "fr"
    // and no region.
    parts.language = text.substr(0, sep);
    if (sep != std::string::npos) parts.region = text.substr(sep + 1);
    // The cast matters because tolower and toupper are undefined for negative char values.
    for (char& c : parts.language) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : parts.region) c = char(std::toupper(static_cast<unsigned char>(c)));
    bool plain = !parts.language.empty();
    // Only the first separator was removed, so a second one stays in the region and fails here:
    // "zh_Hant_TW" gives region "HANT_TW" and falls back to English.
    for (char c : parts.language + parts.region) plain = plain && std::isalnum(static_cast<unsigned char>(c));
    if (!plain) return {"en", ""};
    return parts;
}

// The message names the relay object accepts for the notifications the desktop can raise.
constexpr const char* MEMORY_WARNING_MESSAGE = "_BroadcastUIApplicationDidReceiveMemoryWarningNotification";
constexpr const char* RELAY_OBJECT_NAME = "AppDelegateLoudspeaker";
} // namespace

std::string NativePlugin::LocaleLanguageCode()
{
    LocaleParts parts = ParseLocale(ProcessLocale());
    // The hyphen appears only with a region: "en_GB.UTF-8" gives "en-GB", while "C" gives "en".
    return parts.region.empty() ? parts.language : parts.language + "-" + parts.region;
}

std::string NativePlugin::LocaleCountry() { return ParseLocale(ProcessLocale()).region; }

NativePlugin::Value NativePlugin::CallStatic(const std::string& className, const std::string& method,
                                             const std::vector<std::string>& arguments)
{
    if (className == BROADCAST_CLASS)
    {
        if (method == "Start")
        {
            StartBroadcast();
            return {};
        }
    }
    else if (className == DEVICE_LOCATION_CLASS)
    {
        // The C++ type returned picks the variant's alternative, and the typed forms depend on it:
        // CallStaticInt on "GetCountry" finds a text and gives 0.
        if (method == "CheckWriteExternalPermission") return s_writePermissionGranted;
        if (method == "GetCountry") return LocaleCountry();
        if (method == "GetLanguageCode") return LocaleLanguageCode();
        if (method == "GetNumKeyboards") return 1;
        if (method == "GetKeyboardLanguage") return LocaleLanguageCode();
        if (method == "RequestWriteExternalStoragePermission")
        {
            RequestWritePermission();
            return {};
        }
    }
    // An unknown method of a known class falls out of its branch and ends here too, just like an
    // unknown class.
    engine::Log::Error("native plugin: no static method " + className + "." + method);
    return {};
}

bool NativePlugin::CallStaticBool(const std::string& className, const std::string& method)
{
    Value v = CallStatic(className, method);
    // get_if gives null for any other alternative, so false can mean a false result, no result or
    // one of another type.
    const bool* b = std::get_if<bool>(&v);
    return b && *b;
}

int NativePlugin::CallStaticInt(const std::string& className, const std::string& method)
{
    Value v = CallStatic(className, method);
    const int* i = std::get_if<int>(&v);
    return i ? *i : 0;
}

std::string NativePlugin::CallStaticString(const std::string& className, const std::string& method)
{
    Value v = CallStatic(className, method);
    const std::string* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

void NativePlugin::StartBroadcast()
{
    // Set before the app check, so Broadcasting() is true even when no app is running. No listener
    // exists in that case, and a later "Start" with an app running adds it.
    s_broadcasting = true;
    if (!engine::App::HasCurrent()) return;
    engine::App& app = engine::App::Current();
    // One forwarding listener per run; a second Start in the same run changes nothing.
    if (s_lowMemoryToken != 0 && s_lowMemoryAppGeneration == app.Generation()) return;
    // The generation is kept beside the token because a token from an earlier app says nothing
    // about this one; when the generations differ, the listener is registered again.
    s_lowMemoryAppGeneration = app.Generation();
    // The relay is looked up at each warning rather than held, so it may be created after "Start";
    // if it is absent, the warning is dropped.
    s_lowMemoryToken = app.AddLowMemoryListener([] {
        if (!engine::App::HasCurrent()) return;
        if (engine::SceneObject* relay = engine::App::Current().FindObjectByName(RELAY_OBJECT_NAME))
            relay->SendMessage(MEMORY_WARNING_MESSAGE);
    });
}

void NativePlugin::RequestWritePermission()
{
    // Counts each request, including those made when the permission is already granted.
    ++s_writePermissionRequests;
    s_writePermissionGranted = true;
}

void NativePlugin::RaiseLowMemory()
{
    // Without a current app the warning is lost, not queued.
    if (engine::App::HasCurrent()) engine::App::Current().NotifyLowMemory();
}

void NativePlugin::Reset()
{
    s_writePermissionGranted = true;
    s_writePermissionRequests = 0;
    s_broadcasting = false;
    s_lowMemoryToken = 0;
    s_lowMemoryAppGeneration = 0;
}
} // namespace VLCore
