/*
 * Adds one to an offer count held in an open analytics record. OnStart and OnEnable each check
 * their own flag, so with both set, a component that is enabled and then started counts two
 * offers. IncrementCounter is also registered as an action.
 */
#include "analytics/RewardAdOfferedTrigger.h"

#include "analytics/RewardAdOfferedSchema.h"
#include "analytics/AnalyticsManager.h"
#include "core/ServiceSlot.h"
#include "engine/content/ComponentRegistry.h"

namespace VLAnalytics
{
void RewardAdOfferedTrigger::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<RewardAdOfferedTrigger>("VLAnalytics.RewardAdOfferedTrigger")
        .Field("m_triggerOnStart", &RewardAdOfferedTrigger::m_triggerOnStart)
        .Field("m_triggerOnEnable", &RewardAdOfferedTrigger::m_triggerOnEnable)
        .Action("IncrementCounter", &RewardAdOfferedTrigger::IncrementCounter);
}

void RewardAdOfferedTrigger::OnStart()
{
    if (m_triggerOnStart) IncrementCounter();
}

void RewardAdOfferedTrigger::OnEnable()
{
    if (m_triggerOnEnable) IncrementCounter();
}

void RewardAdOfferedTrigger::IncrementCounter()
{
    // Before start-up filled the hub (or after it went) there is nowhere to count the offer.
    AnalyticsManager* analytics = VLCore::ServiceSlot<AnalyticsManager>::Get();
    if (!analytics) return;
    auto record = analytics->GetOpenOrJoinEvent<RewardAdOfferedSchema>();
    // A record just made reads 0, so the first offer stores 1 and the next one 2.
    if (record) record->SetOfferedCount(record->OfferedCount() + 1);
}
} // namespace VLAnalytics
