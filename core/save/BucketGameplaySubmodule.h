/*
 * Names one record that holds the whole meta-game, so bank, upgrades, cosmetics and prize boxes
 * are saved and loaded together. A change to any one key marks the bucket, and the next save
 * writes the full table again.
 */
#pragma once
#include "core/save/BucketBase.h"

namespace VLCore
{
// The meta-game: level progress, bank, upgrades, cosmetics, progress rewards and prize boxes.
class BucketGameplaySubmodule : public BucketBase
{
public:
    // A record saved under another bucket key would not be found, and the meta-game would start
    // empty.
    static constexpr const char* BUCKET_KEY = "BUCKET_GAMEPLAYSUBMODULE";
    // These texts are member names inside the stored table. Loading takes the table as it is, so a
    // value under a renamed key stays in the record but is no longer found by the new name.
    static constexpr const char* KEY_PROGRESS_MANAGER_LEVEL = "progress_manager_level";
    static constexpr const char* KEY_PROGRESS_MANAGER_STAGE = "progress_manager_stage";
    static constexpr const char* KEY_SIMPLE_BANK_MONEY = "simple_bank_money";
    static constexpr const char* KEY_UPGRADE_MANAGER_UPGRADE = "upgrade_manager_upgrade";
    static constexpr const char* KEY_WHILE_AWAY_TIME_STAMP = "while_away_time_stamp";
    static constexpr const char* KEY_UPGRADE_PURCHASED = "upgrade_purchased";
    static constexpr const char* KEY_UPGRADE_AFFORD_COST = "upgrade_afford_cost";
    static constexpr const char* KEY_UPGRADE_UNAFFORD_COST = "upgrade_unafford_cost";
    static constexpr const char* KEY_UNLOCKED_ITEMS = "unlocked_items";
    static constexpr const char* KEY_SKIPPED_ITEMS = "skipped_items";
    static constexpr const char* KEY_SEEN_COSMETICS = "seen_cosmetics";
    static constexpr const char* KEY_CURRENT_COSMETIC = "current_cosmetic";
    static constexpr const char* KEY_PROGRESS_REWARD_CURRENT_PROGRESS = "progress_reward_current_progress";
    static constexpr const char* KEY_PRIZE_BOX_KEYS = "prize_box_keys";
    static constexpr const char* KEY_PRIZE_BOX_CURRENT_INDEX = "prize_box_current_index";
    static constexpr const char* KEY_DOUBLE_BUTTON_IGNORE_COUNT = "double_button_ignore_count";
    static constexpr const char* KEY_VISITS_TO_PRIZE_BOX_SCREEN = "visits_to_prize_box_screen";
    static constexpr const char* KEY_COSMETIC_UNLOCK_INDEX = "cosmetic_unlock_index";
    // Begins with the full text of the key for prize box visits; lookups compare whole keys, so
    // the two stay separate.
    static constexpr const char* KEY_VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC = "visits_to_prize_box_screen_no_cosmetic";

    void AddKeys(KeyBucketMap& keyBucketDict) override;
    std::string GetBucketKey() const override { return BUCKET_KEY; }
};
} // namespace VLCore
