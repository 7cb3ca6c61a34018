/*
 * Names the sound record and its two switches; loading and saving are inherited from BucketBase.
 */
#pragma once
#include "core/save/BucketBase.h"

namespace VLCore
{
// The sound switches.
class BucketAudio : public BucketBase
{
public:
    // Changing this text would leave existing records unread under the old key.
    static constexpr const char* BUCKET_KEY = "Audio";
    static constexpr const char* KEY_MUSIC_ENABLED = "MUSIC_ENABLED";
    static constexpr const char* KEY_SFX_ENABLED = "SFX_ENABLED";

    void AddKeys(KeyBucketMap& keyBucketDict) override;
    std::string GetBucketKey() const override { return BUCKET_KEY; }
};
} // namespace VLCore
