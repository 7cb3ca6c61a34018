/*
 * Claims the meta-game's keys for this bucket in the store-wide key map. The order has no effect
 * on the result, but each name must be new to the whole store: AddKey throws on the first one
 * already taken, and the keys after it are then not declared.
 */
#include "core/save/BucketGameplaySubmodule.h"

namespace VLCore
{
void BucketGameplaySubmodule::AddKeys(KeyBucketMap& keyBucketDict)
{
    // Level and stage are separate entries, so one can be changed without the other.
    AddKey(keyBucketDict, KEY_PROGRESS_MANAGER_LEVEL);
    AddKey(keyBucketDict, KEY_PROGRESS_MANAGER_STAGE);
    AddKey(keyBucketDict, KEY_SIMPLE_BANK_MONEY);
    AddKey(keyBucketDict, KEY_UPGRADE_MANAGER_UPGRADE);
    AddKey(keyBucketDict, KEY_WHILE_AWAY_TIME_STAMP);
    AddKey(keyBucketDict, KEY_UPGRADE_PURCHASED);
    AddKey(keyBucketDict, KEY_UPGRADE_AFFORD_COST);
    AddKey(keyBucketDict, KEY_UPGRADE_UNAFFORD_COST);
    AddKey(keyBucketDict, KEY_UNLOCKED_ITEMS);
    AddKey(keyBucketDict, KEY_SKIPPED_ITEMS);
    AddKey(keyBucketDict, KEY_SEEN_COSMETICS);
    AddKey(keyBucketDict, KEY_CURRENT_COSMETIC);
    AddKey(keyBucketDict, KEY_PROGRESS_REWARD_CURRENT_PROGRESS);
    AddKey(keyBucketDict, KEY_PRIZE_BOX_KEYS);
    AddKey(keyBucketDict, KEY_PRIZE_BOX_CURRENT_INDEX);
    AddKey(keyBucketDict, KEY_DOUBLE_BUTTON_IGNORE_COUNT);
    AddKey(keyBucketDict, KEY_VISITS_TO_PRIZE_BOX_SCREEN);
    AddKey(keyBucketDict, KEY_COSMETIC_UNLOCK_INDEX);
    AddKey(keyBucketDict, KEY_VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC);
}
} // namespace VLCore
