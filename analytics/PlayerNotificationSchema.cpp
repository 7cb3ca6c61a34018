/*
 * Turns the answer into one context text: ACCEPTED gives "accepted", any other value gives
 * "rejected".
 */
#include "analytics/PlayerNotificationSchema.h"

namespace VLAnalytics
{
PlayerNotificationSchema::PlayerNotificationSchema(Acceptance acceptance) : BaseSchema("player_notification")
{
    SetDictValue<AnalyticParameterTypes::AppActionContext>(acceptance == Acceptance::ACCEPTED ? "accepted" : "rejected");
}
} // namespace VLAnalytics
