/*
 * Claims the use-statistics keys for this bucket, so that no other bucket can declare the same
 * names without AddKey throwing.
 */
#include "core/save/BucketUseStats.h"

namespace VLCore
{
void BucketUseStats::AddKeys(KeyBucketMap& keyBucketDict)
{
    AddKey(keyBucketDict, KEY_STATS_SESSION_COUNT);
    AddKey(keyBucketDict, KEY_STATS_BOOT_COUNT);
    AddKey(keyBucketDict, KEY_STATS_INSTALL_TIME);
    // The per-version counters have keys of their own, so resetting them leaves the overall
    // session and boot counts as they were.
    AddKey(keyBucketDict, KEY_STATS_SESSION_COUNT_THIS_VERSION);
    AddKey(keyBucketDict, KEY_STATS_BOOT_COUNT_THIS_VERSION);
    AddKey(keyBucketDict, KEY_STATS_SESSION_FINISHED_TIME_STAMP);
    AddKey(keyBucketDict, KEY_ACCUMULATIVE_SESSION_TIME);
    AddKey(keyBucketDict, KEY_TOTAL_NUMBER_OF_PLAYS);
    AddKey(keyBucketDict, KEY_INTERSTITIALS_WATCHED);
    AddKey(keyBucketDict, KEY_CURRENT_INSTALL_VERSION);
    AddKey(keyBucketDict, KEY_ORIGINAL_INSTALL_VERSION);
}
} // namespace VLCore
