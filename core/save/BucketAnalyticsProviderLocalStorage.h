#pragma once
#include "core/save/BucketBase.h"

namespace VLCore
{
// Where earlier versions kept analytics records and named events not yet delivered. They now wait
// in queues of the preference store's file (not held in memory); what these keys still hold is
// moved there once, in the commit that clears it.
class BucketAnalyticsProviderLocalStorage : public BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE";
    static constexpr const char* KEY_ITEM_COUNT = "item_count";
    static constexpr const char* KEY_ITEM_JSON = "item_json";
    // Named events the game-analytics and app-events services had not confirmed, each a JSON array;
    // the same names now name their queues.
    static constexpr const char* KEY_GAME_ANALYTICS_UNSENT = "game_analytics_unsent";
    static constexpr const char* KEY_APP_EVENTS_UNSENT = "app_events_unsent";

    void AddKeys(KeyBucketMap& keyBucketDict) override;
    std::string GetBucketKey() const override { return BUCKET_KEY; }
};
} // namespace VLCore
