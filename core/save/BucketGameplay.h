/*
 * Names a record with one key, separate from the meta-game's record.
 */
#pragma once
#include "core/save/BucketBase.h"

namespace VLCore
{
// The game's own values.
class BucketGameplay : public BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_GAMEPLAY";
    // Stored files use this exact spelling; another spelling would miss the saved value.
    static constexpr const char* KEY_SAMPLE_LEY = "sample_ley";

    void AddKeys(KeyBucketMap& keyBucketDict) override;
    std::string GetBucketKey() const override { return BUCKET_KEY; }
};
} // namespace VLCore
