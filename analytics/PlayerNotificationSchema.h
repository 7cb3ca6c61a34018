#pragma once
#include "analytics/BaseSchema.h"

namespace VLAnalytics
{
// "player_notification": the player's answer to the notification permission.
class PlayerNotificationSchema : public BaseSchema
{
public:
    enum class Acceptance { ACCEPTED = 0, REJECTED = 1 };
    explicit PlayerNotificationSchema(Acceptance acceptance);
};
} // namespace VLAnalytics
