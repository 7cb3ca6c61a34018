#pragma once
#include <string>

namespace engine
{
// The device's number culture: the group and decimal separators numbers are shown with. Read
// from the environment's locale once; a locale that groups nothing (the plain C locale) shows
// numbers the invariant way, "1,234.5". Tests set it.
class Culture
{
public:
    static const std::string& GroupSeparator();
    static const std::string& DecimalSeparator();
    static void Set(std::string groupSeparator, std::string decimalSeparator);
    static void UseDevice();

private:
    static void Load();
    static inline bool s_loaded = false;
    static inline std::string s_group;
    static inline std::string s_decimal;
};
} // namespace engine
