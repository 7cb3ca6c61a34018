/*
 * Declares the two keys of the undelivered analytics cache, both owned by this one bucket.
 */
#include "core/save/BucketAnalyticsProviderLocalStorage.h"

namespace VLCore
{
void BucketAnalyticsProviderLocalStorage::AddKeys(KeyBucketMap& keyBucketDict)
{
    AddKey(keyBucketDict, KEY_ITEM_COUNT);
    AddKey(keyBucketDict, KEY_ITEM_JSON);
}
} // namespace VLCore
