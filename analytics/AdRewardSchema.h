#pragma once
#include "analytics/AdSchema.h"

namespace VLAnalytics
{
// "ad_reward": what happened to a rewarded advertisement.
class AdRewardSchema : public AdSchema
{
public:
    AdRewardSchema(const std::string& mediator, AdInteractionType interaction, float bid, const std::string& adProvider)
        : AdSchema("ad_reward", mediator, interaction, bid, adProvider)
    {
    }
};
} // namespace VLAnalytics
