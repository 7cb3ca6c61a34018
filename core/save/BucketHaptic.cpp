/*
 * Declares the haptics switch as this bucket's only key.
 */
#include "core/save/BucketHaptic.h"

namespace VLCore
{
void BucketHaptic::AddKeys(KeyBucketMap& keyBucketDict)
{
    AddKey(keyBucketDict, KEY_HAPTIC_ENABLED);
}
} // namespace VLCore
