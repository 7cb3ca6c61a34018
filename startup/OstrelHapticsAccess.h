#pragma once
#include "startup/Ostrel.h"
#include "haptics/HapticsManager.h"

namespace VLCore
{
// The haptics service as game code reaches it.
class Ostrel::HapticsAccess
{
public:
    using HapticType = VLHaptics::HapticsManager::HapticType;
    explicit HapticsAccess(VLHaptics::HapticsManager* hapticsManager);

    void Trigger(HapticType hapticType);
    void TriggerBurst(int hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType, bool useRealTime);
    bool GetSupported() const;
    bool GetEnabled() const;
    void SetEnabled(bool enabled);

    VLHaptics::HapticsManager* GetHapticsManager() const { return m_hapticsManager.Get(); }

private:
    // The manager is a component on its own object, so the reference is a weak one.
    engine::Ref<VLHaptics::HapticsManager> m_hapticsManager;
};
} // namespace VLCore
