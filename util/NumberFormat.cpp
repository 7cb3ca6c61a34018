/*
 * Turns numbers into display text. A pattern is first parsed into a decimal count and a grouping
 * flag; doubles, and integers whose pattern asks for decimals, are then rounded in FixedPoint,
 * while other integers stay integer text. Both paths share GroupDigits, which expects bare digits,
 * so the sign is taken off before grouping and put back last.
 */
#include "util/NumberFormat.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/device/Culture.h"

namespace VLGameplay
{
namespace
{
// A separator goes in wherever the digits still to come are a multiple of three: "1234567" gets
// one before index 1 (6 left) and one before index 4 (3 left).
std::string GroupDigits(const std::string& digits)
{
    const std::string& separator = engine::Culture::GroupSeparator();
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i)
    {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::string FixedPoint(double value, int decimals, bool grouped)
{
    char buffer[64];
    // Away from zero at the half, as the numeric patterns round; std::round does exactly that.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text = buffer;
    std::string whole = text.substr(0, text.find('.'));
    std::string fraction = decimals > 0 ? text.substr(text.find('.') + 1) : "";
    std::string out = grouped ? GroupDigits(whole) : whole;
    if (decimals > 0) out += engine::Culture::DecimalSeparator() + fraction;
    // The sign depends on the rounded value: -0.004 with two decimals rounds to zero and prints
    // "0.00" with no minus.
    const bool negative = value < 0 && rounded != 0.0;
    return negative ? "-" + out : out;
}
} // namespace

namespace
{
struct Pattern
{
    int decimals = 0;
    bool grouped = false;
};

Pattern Parse(const std::string& pattern)
{
    Pattern p;
    if (!pattern.empty() && (pattern[0] == 'n' || pattern[0] == 'N'))
    {
        p.grouped = true;
        // A bare "n" means two decimals; digits after it replace that count.
        p.decimals = 2;
        if (pattern.size() > 1 && std::isdigit(static_cast<unsigned char>(pattern[1]))) p.decimals = std::stoi(pattern.substr(1));
        return p;
    }
    p.grouped = pattern.find(',') != std::string::npos;
    const size_t point = pattern.find('.');
    if (point != std::string::npos)
        for (size_t i = point + 1; i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#'); ++i) ++p.decimals;
    return p;
}
} // namespace

std::string NumberFormat::Format(int64_t value, const std::string& pattern)
{
    const Pattern p = Parse(pattern);
    // Without decimals the value never becomes a double, which could not hold 9007199254740993
    // exactly.
    if (p.decimals > 0) return Format(double(value), pattern);
    return p.grouped ? Grouped(value) : std::to_string(value);
}

std::string NumberFormat::Format(double value, const std::string& pattern)
{
    const Pattern p = Parse(pattern);
    return FixedPoint(value, p.decimals, p.grouped);
}

std::string NumberFormat::Grouped(int64_t value)
{
    std::string digits = std::to_string(value);
    const bool negative = !digits.empty() && digits[0] == '-';
    // Counted as a digit, the sign would give -123456 a separator right after the minus. Removing
    // it as text also avoids negating the lowest 64-bit value, which would overflow.
    if (negative) digits.erase(0, 1);
    return (negative ? "-" : "") + GroupDigits(digits);
}

std::string NumberFormat::General(float value)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.7g", double(value));
    std::string text = buffer;
    const size_t point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, engine::Culture::DecimalSeparator());
    return text;
}

std::string NumberFormat::Compose(const std::string& composite, const std::string& text)
{
    std::string out;
    size_t from = 0;
    for (size_t at = composite.find("{0}"); at != std::string::npos; at = composite.find("{0}", from))
    {
        out += composite.substr(from, at - from) + text;
        // The search resumes after the placeholder in the composite, so a "{0}" inside the
        // inserted text is not replaced again.
        from = at + 3;
    }
    return out + composite.substr(from);
}
} // namespace VLGameplay
