/*
 * Leaves registration to each component class's own static RegisterType, called on every run of
 * this function.
 */
#include "analytics/RegisterAnalyticsComponents.h"

#include "analytics/RewardAdOfferedTrigger.h"
#include "analytics/providers/Analytics.h"

namespace VLAnalytics
{
void RegisterAnalyticsComponents()
{
    VLGameplay::Analytics::RegisterType();
    RewardAdOfferedTrigger::RegisterType();
}
} // namespace VLAnalytics
