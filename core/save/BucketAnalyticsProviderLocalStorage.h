#pragma once
#include "core/save/BucketBase.h"

namespace VLCore
{
// The local cache of analytics records not yet delivered, one text per page.
class BucketAnalyticsProviderLocalStorage : public BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE";
    static constexpr const char* KEY_ITEM_COUNT = "item_count";
    static constexpr const char* KEY_ITEM_JSON = "item_json";

    void AddKeys(KeyBucketMap& keyBucketDict) override;
    std::string GetBucketKey() const override { return BUCKET_KEY; }
};
} // namespace VLCore
