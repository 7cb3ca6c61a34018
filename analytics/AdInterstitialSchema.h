#pragma once
#include "analytics/AdSchema.h"

namespace VLAnalytics
{
// "ad_interstitial": what happened to an interstitial advertisement.
class AdInterstitialSchema : public AdSchema
{
public:
    AdInterstitialSchema(const std::string& mediator, AdInteractionType interaction, float bid, const std::string& adProvider)
        : AdSchema("ad_interstitial", mediator, interaction, bid, adProvider)
    {
    }
};
} // namespace VLAnalytics
