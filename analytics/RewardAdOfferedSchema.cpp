/*
 * Keeps the count in the record's own parameter, not in a member, so the number read back is the
 * one reported.
 */
#include "analytics/RewardAdOfferedSchema.h"

namespace VLAnalytics
{
RewardAdOfferedSchema::RewardAdOfferedSchema() : OpenSchema("ad_reward_offered") {}

int RewardAdOfferedSchema::OfferedCount() const
{
    return GetDictValue<AnalyticParameterTypes::AppAdValue, int32_t>();
}

void RewardAdOfferedSchema::SetOfferedCount(int count)
{
    SetDictValue<AnalyticParameterTypes::AppAdValue>(int32_t(count));
}
} // namespace VLAnalytics
