#pragma once
#include "analytics/BaseSchema.h"

#include <string>

namespace VLAnalytics
{
// What happened to an advertisement, as the ad records report it.
enum class AdInteractionType { CLICKED, SHOWN, CLOSED, SKIPPED, FAILED, REWARDED };

// The shared layout of the ad records: mediator, interaction, bid and ad network.
class AdSchema : public BaseSchema
{
public:
    static const char* InteractionText(AdInteractionType interaction);

protected:
    AdSchema(std::string eventName, const std::string& mediator, AdInteractionType interaction, float bid,
             const std::string& adProvider);
};
} // namespace VLAnalytics
