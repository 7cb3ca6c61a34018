#pragma once
#include "analytics/AdSchema.h"

namespace VLAnalytics
{
// "ad_banner": what happened to a banner advertisement.
class AdBannerSchema : public AdSchema
{
public:
    AdBannerSchema(const std::string& mediator, AdInteractionType interaction, float bid, const std::string& adProvider)
        : AdSchema("ad_banner", mediator, interaction, bid, adProvider)
    {
    }
};
} // namespace VLAnalytics
