/*
 * Names the device record and its one key, leaving storage to BucketBase.
 */
#pragma once
#include "core/save/BucketBase.h"

namespace VLCore
{
// Device identity.
class BucketDevice : public BucketBase
{
public:
    // Existing records are found by this text, so it must stay stable.
    static constexpr const char* BUCKET_KEY = "BUCKET_DEVICE";
    static constexpr const char* KEY_VENDOR_ID = "vendor_id";

    void AddKeys(KeyBucketMap& keyBucketDict) override;
    std::string GetBucketKey() const override { return BUCKET_KEY; }
};
} // namespace VLCore
