/*
 * Stores 64-bit integers as decimal text and booleans as the integers 1 and 0 in the shared
 * preferences, and converts them back on reading.
 */
#include "util/PrefsExtension.h"

#include <charconv>

#include "engine/device/Log.h"
#include "engine/prefs/Preferences.h"

namespace VLGameplay
{
int64_t PrefsExtension::GetLong(const std::string& key, int64_t defaultValue)
{
    const std::string text = engine::Preferences::Shared().GetString(key, "");
    if (text.empty()) return defaultValue;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // A leading plus sign is a number too; from_chars alone would refuse it.
    if (*begin == '+' && text.size() > 1) ++begin;
    int64_t value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    // The whole text must be consumed: "12.5" parses as 12 but stops at the point, so it gives 0,
    // as a value past the 64-bit range does.
    if (error != std::errc() || stop != end)
    {
        engine::Log::Warning("preference '" + key + "' holds \"" + text + "\", not a whole number; reading it as 0");
        return 0;
    }
    return value;
}

void PrefsExtension::SetLong(const std::string& key, int64_t value)
{
    engine::Preferences::Shared().SetString(key, std::to_string(value));
}

bool PrefsExtension::GetBool(const std::string& key, bool defaultValue)
{
    // Just 1 reads as true; another stored number, such as 2, reads as false whatever the default.
    return engine::Preferences::Shared().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PrefsExtension::SetBool(const std::string& key, bool value) { engine::Preferences::Shared().SetInt(key, value ? 1 : 0); }
} // namespace VLGameplay
