/*
 * Passes haptic calls to a weakly held manager, fetching the pointer afresh each time, so once the
 * manager is gone actions do nothing and both queries answer false.
 */
#include "startup/Ostrel.h"

namespace VLCore
{
Ostrel::HapticsAccess::HapticsAccess(VLHaptics::HapticsManager* hapticsManager) : m_hapticsManager(hapticsManager) {}

void Ostrel::HapticsAccess::Trigger(HapticType hapticType)
{
    if (auto* manager = m_hapticsManager.Get()) manager->Trigger(hapticType);
}
void Ostrel::HapticsAccess::TriggerBurst(int hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType,
                                         bool useRealTime)
{
    if (auto* manager = m_hapticsManager.Get())
        manager->TriggerBurst(hapticBurstAmount, timeBetweenHapticsBurst, hapticType, useRealTime);
}
bool Ostrel::HapticsAccess::GetSupported() const
{
    auto* manager = m_hapticsManager.Get();
    return manager && manager->Supported();
}
bool Ostrel::HapticsAccess::GetEnabled() const
{
    auto* manager = m_hapticsManager.Get();
    return manager && manager->Enabled();
}
void Ostrel::HapticsAccess::SetEnabled(bool enabled)
{
    // Without a manager the value is dropped, not remembered: GetEnabled still answers false after
    // SetEnabled(true).
    if (auto* manager = m_hapticsManager.Get()) manager->SetEnabled(enabled);
}
} // namespace VLCore
