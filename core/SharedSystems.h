/*
 * Numbers the subsystems from 0 to 45 without gaps, so that a number can index the name table
 * directly. The enumeration is unscoped, which lets its values pass as the plain int that Name
 * takes.
 */
#pragma once
#include <string>

namespace VLCore
{
// The framework's numbering of its subsystems, used by the debug logger's switches.
class SharedSystems
{
public:
    enum Systems
    {
        GENERAL = 0,
        CORE = 1,
        SAVE_DATA = 2,
        USE_STATS = 3,
        DEVICE = 4,
        NETWORK = 5,
        SERVER = 6,
        ANALYTICS = 7,
        AUDIO = 8,
        HAPTICS = 9,
        UI = 10,
        POPUPS = 11,
        LOCALISATION = 12,
        ATTRIBUTION = 13,
        GDPR = 14,
        ADS = 15,
        CROSS_PROMOTION = 16,
        MARKET = 17,
        RATING = 18,
        GAME_SETTINGS = 19,
        GAME_TUNE = 20,
        DEBUG_MENU = 21,
        PUSH_NOTIFICATIONS = 22,
        GAMEPLAY = 23,
        LEVELS = 24,
        PROGRESSION = 25,
        BANK = 26,
        RESOURCES = 27,
        SCORE = 28,
        UPGRADES = 29,
        EXPERIENCE = 30,
        COSMETICS = 31,
        UNLOCKS = 32,
        PROGRESS_REWARDS = 33,
        RANKING = 34,
        HUD = 35,
        SCREENS = 36,
        POOL = 37,
        ROUTINES = 38,
        SPLINES = 39,
        PATTERNS = 40,
        PHYSICS = 41,
        INPUT = 42,
        CAMERA = 43,
        ANIMATION = 44,
        PLATFORM = 45,
    };
    // One more than PLATFORM, the highest value. It is both the table size and the upper bound in
    // Name, so a new last enumerator needs this raised and a name added.
    static constexpr int SYSTEM_COUNT = 46;

    // The enumerator's name ("ANALYTICS"), or "SYSTEM_<n>" outside the numbering.
    static std::string Name(int system);
};
} // namespace VLCore
