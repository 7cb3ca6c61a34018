/*
 * Fills the whole record in its constructor from the system's name, a fixed action text and the
 * value.
 */
#include "analytics/PlayerInteractionSchema.h"

namespace VLAnalytics
{
PlayerInteractionSchema::PlayerInteractionSchema(const std::string& systemInteractWith,
                                                 InteractionAction interactionAction, int value)
    : BaseSchema("player_interaction")
{
    using namespace AnalyticParameterTypes;
    SetDictValue<AppActionContext>(systemInteractWith);
    (void)interactionAction; // TOGGLED is the only action
    // Not derived from the argument, so a second action would need its own text here.
    SetDictValue<AppActionType>("TOGGLED");
    SetDictValue<AppActionValue>(int32_t(value));
}
} // namespace VLAnalytics
