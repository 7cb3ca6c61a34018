/*
 * Claims this bucket's four keys in the store's shared map; a key already claimed there throws
 * std::logic_error.
 */
#include "core/save/BucketAnalyticsProviderLocalStorage.h"

namespace VLCore
{
void BucketAnalyticsProviderLocalStorage::AddKeys(KeyBucketMap& keyBucketDict)
{
    AddKey(keyBucketDict, KEY_ITEM_COUNT);
    AddKey(keyBucketDict, KEY_ITEM_JSON);
    AddKey(keyBucketDict, KEY_GAME_ANALYTICS_UNSENT);
    AddKey(keyBucketDict, KEY_APP_EVENTS_UNSENT);
}
} // namespace VLCore
