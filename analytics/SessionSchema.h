#pragma once
#include "analytics/BaseSchema.h"

namespace VLAnalytics
{
// "app_session": the start or the end of a play session.
class SessionSchema : public BaseSchema
{
public:
    enum class SessionState { STARTED, ENDED };
    explicit SessionSchema(SessionState state);
};
} // namespace VLAnalytics
