#include "engine/device/Culture.h"

#include <locale>

namespace engine
{
void Culture::Load()
{
    if (s_loaded) return;
    s_loaded = true;
    s_group = ",";
    s_decimal = ".";
    try
    {
        std::locale device("");
        const auto& punct = std::use_facet<std::numpunct<char>>(device);
        if (!punct.grouping().empty() && punct.thousands_sep() != '\0') s_group = std::string(1, punct.thousands_sep());
        if (punct.decimal_point() != '\0') s_decimal = std::string(1, punct.decimal_point());
    }
    catch (const std::exception&)
    {
        // A locale the C library does not know: keep the invariant separators.
    }
    // A locale that separates groups with its decimal mark would make numbers unreadable.
    if (s_group == s_decimal) s_group = s_decimal == "," ? "." : ",";
}

const std::string& Culture::GroupSeparator()
{
    Load();
    return s_group;
}

const std::string& Culture::DecimalSeparator()
{
    Load();
    return s_decimal;
}

void Culture::Set(std::string groupSeparator, std::string decimalSeparator)
{
    s_loaded = true;
    s_group = std::move(groupSeparator);
    s_decimal = std::move(decimalSeparator);
}

void Culture::UseDevice() { s_loaded = false; }
} // namespace engine
