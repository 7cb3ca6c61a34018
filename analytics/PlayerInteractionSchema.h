#pragma once
#include "analytics/BaseSchema.h"

#include <string>

namespace VLAnalytics
{
// "player_interaction": the player worked a control of a system.
class PlayerInteractionSchema : public BaseSchema
{
public:
    enum class InteractionAction { TOGGLED = 0 };
    PlayerInteractionSchema(const std::string& systemInteractWith, InteractionAction interactionAction, int value);
};
} // namespace VLAnalytics
