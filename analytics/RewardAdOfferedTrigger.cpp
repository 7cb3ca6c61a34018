#include "analytics/RewardAdOfferedTrigger.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/RewardAdOfferedSchema.h"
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
    AnalyticsManager* manager = AnalyticsManager::Current();
    if (!manager) return;
    auto record = manager->GetOpenOrJoinEvent<RewardAdOfferedSchema>();
    record->SetOfferedCount(record->OfferedCount() + 1);
}
} // namespace VLAnalytics
