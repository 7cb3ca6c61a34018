/*
 * Declares the game's single key for this bucket.
 */
#include "core/save/BucketGameplay.h"

namespace VLCore
{
void BucketGameplay::AddKeys(KeyBucketMap& keyBucketDict)
{
    AddKey(keyBucketDict, KEY_SAMPLE_LEY);
}
} // namespace VLCore
