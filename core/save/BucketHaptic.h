/*
 * Names the haptics record and its switch, kept apart from the sound switches.
 */
#pragma once
#include "core/save/BucketBase.h"

namespace VLCore
{
// The haptics switch.
class BucketHaptic : public BucketBase
{
public:
    // Must differ from other buckets' keys, or their records would overwrite each other.
    static constexpr const char* BUCKET_KEY = "BUCKET_HAPTIC_MANAGER";
    static constexpr const char* KEY_HAPTIC_ENABLED = "haptic_enabled";

    void AddKeys(KeyBucketMap& keyBucketDict) override;
    std::string GetBucketKey() const override { return BUCKET_KEY; }
};
} // namespace VLCore
