#pragma once
#include "analytics/OpenSchema.h"

namespace VLAnalytics
{
// "ad_reward_offered" (open): how often a rewarded ad was offered during the session.
class RewardAdOfferedSchema : public OpenSchema
{
public:
    RewardAdOfferedSchema();
    // Read as 0 while unset.
    int OfferedCount() const;
    void SetOfferedCount(int count);
};
} // namespace VLAnalytics
