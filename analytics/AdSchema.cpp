/*
 * Maps an ad interaction to its wire text and adds the four ad parameters to the common entries
 * that the BaseSchema constructor has already stored.
 */
#include "analytics/AdSchema.h"

namespace VLAnalytics
{
const char* AdSchema::InteractionText(AdInteractionType interaction)
{
    switch (interaction)
    {
    case AdInteractionType::CLICKED: return "clicked";
    case AdInteractionType::SHOWN: return "shown";
    case AdInteractionType::CLOSED: return "closed";
    case AdInteractionType::SKIPPED: return "skipped";
    case AdInteractionType::FAILED: return "failed";
    // Covers REWARDED, the one enumerator without a case above, and would also take a value
    // outside the enum.
    default: return "rewarded";
    }
}

AdSchema::AdSchema(std::string eventName, const std::string& mediator, AdInteractionType interaction, float bid,
                   const std::string& adProvider)
    : BaseSchema(std::move(eventName))
{
    using namespace AnalyticParameterTypes;
    SetDictValue<AppAdContext>(mediator);
    SetDictValue<AppAdType>(InteractionText(interaction));
    SetDictValue<AppAdBid>(bid);
    SetDictValue<AppAdProvider>(adProvider);
}
} // namespace VLAnalytics
