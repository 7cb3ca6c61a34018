/*
 * Writes the session state as one context text: "STARTED", or "ENDED" for any other value.
 */
#include "analytics/SessionSchema.h"

namespace VLAnalytics
{
SessionSchema::SessionSchema(SessionState state) : BaseSchema("app_session")
{
    SetDictValue<AnalyticParameterTypes::AppActionContext>(state == SessionState::STARTED ? "STARTED" : "ENDED");
}
} // namespace VLAnalytics
