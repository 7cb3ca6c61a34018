#pragma once
#include <cstdint>
#include <string>

namespace VLGameplay
{
// Typed values in the engine's preference store that it does not hold natively.
struct PrefsExtension
{
    // The decimal text under key: absent or empty gives defaultValue; anything that is not a
    // whole 64-bit number (letters, a fraction, a value past the range) gives 0.
    static int64_t GetLong(const std::string& key, int64_t defaultValue);
    static void SetLong(const std::string& key, int64_t value);
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetBool(const std::string& key, bool value);
};
} // namespace VLGameplay
