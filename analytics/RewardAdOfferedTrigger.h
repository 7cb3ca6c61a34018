#pragma once
#include "core/BaseBehaviour.h"

namespace VLAnalytics
{
// Counts the offers of a rewarded ad into the session's "ad_reward_offered" record, when the
// component starts and/or each time it is enabled, as its authors chose.
class RewardAdOfferedTrigger : public VLCore::BaseBehaviour
{
public:
    static void RegisterType();

    void OnStart() override;
    void OnEnable() override;
    void IncrementCounter();

    bool m_triggerOnStart = false;
    bool m_triggerOnEnable = false;
};
} // namespace VLAnalytics
