/*
 * Declares the music and effects switches as keys of this bucket.
 */
#include "core/save/BucketAudio.h"

namespace VLCore
{
void BucketAudio::AddKeys(KeyBucketMap& keyBucketDict)
{
    AddKey(keyBucketDict, KEY_MUSIC_ENABLED);
    AddKey(keyBucketDict, KEY_SFX_ENABLED);
}
} // namespace VLCore
