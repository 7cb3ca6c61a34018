/*
 * Turns a subsystem number into its name by indexing a table whose order must match the
 * enumeration.
 */
#include "core/SharedSystems.h"

#include <array>
#include <string>

namespace VLCore
{
std::string SharedSystems::Name(int system)
{
    // Surplus names fail to compile, but absent ones would become null pointers, so raising
    // SYSTEM_COUNT requires a name here.
    static constexpr std::array<const char*, SYSTEM_COUNT> NAMES = {
        "GENERAL",       "CORE",         "SAVE_DATA",     "USE_STATS",       "DEVICE",         "NETWORK",
        "SERVER",        "ANALYTICS",    "AUDIO",         "HAPTICS",         "UI",             "POPUPS",
        "LOCALISATION",  "ATTRIBUTION",  "GDPR",          "ADS",             "CROSS_PROMOTION", "MARKET",
        "RATING",        "GAME_SETTINGS", "GAME_TUNE",    "DEBUG_MENU",      "PUSH_NOTIFICATIONS", "GAMEPLAY",
        "LEVELS",        "PROGRESSION",  "BANK",          "RESOURCES",       "SCORE",          "UPGRADES",
        "EXPERIENCE",    "COSMETICS",    "UNLOCKS",       "PROGRESS_REWARDS", "RANKING",       "HUD",
        "SCREENS",       "POOL",         "ROUTINES",      "SPLINES",         "PATTERNS",       "PHYSICS",
        "INPUT",         "CAMERA",       "ANIMATION",     "PLATFORM"};
    // The check keeps the index inside the table: 45 gives "PLATFORM", while 46 gives "SYSTEM_46"
    // and -1 gives "SYSTEM_-1".
    if (system >= 0 && system < SYSTEM_COUNT) return NAMES[size_t(system)];
    return "SYSTEM_" + std::to_string(system);
}
} // namespace VLCore
