#pragma once
#include <cstdint>
#include <string>

namespace VLGameplay
{
// Numbers as the player reads them, with the device culture's separators.
struct NumberFormat
{
    // A numeric pattern: "#,##0" (grouped, no decimals), "0.00", "#,##0.0", "n0"/"N2" (grouped
    // with that many decimals), "0" or "" (plain). Halves round away from zero as the patterns do.
    static std::string Format(double value, const std::string& pattern);
    // A whole amount exactly, however large (no detour through floating point).
    static std::string Format(int64_t value, const std::string& pattern);
    static std::string Grouped(int64_t value);
    // A single-precision value in general form: at most 7 significant digits, no trailing zeros.
    static std::string General(float value);
    // The composite format's "{0}" replaced by text (every occurrence).
    static std::string Compose(const std::string& composite, const std::string& text);
};
} // namespace VLGameplay
