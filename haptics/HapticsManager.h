#pragma once
#include <memory>

#include "core/BaseBehaviour.h"
#include "haptics/HapticsBase.h"

namespace VLHaptics
{
// Short vibration feedback on request, behind the persisted switch and the device check.
class HapticsManager : public VLCore::BaseBehaviour
{
public:
    enum class HapticType { SELECTION = 0, LIGHT = 1, MEDIUM = 2, HEAVY = 3, NOTIFICATION = 4, SUCCESS = 5, WARNING = 6, FAIL = 7 };

    // Interface controls on objects with this tag give no automatic tap feedback.
    static constexpr const char* DONT_TRIGGER_HAPTIC_TAG = "DontTriggerHaptic";

    void Initialise();
    // Read from the save store each time ("haptic_enabled", default on).
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Supported() const { return m_supported; }
    void Trigger(HapticType type);
    // amount pulses, each followed by a wait of timeBetween x a fresh random factor in [0, 1).
    void TriggerBurst(int hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType, bool useRealTime);

    // Automatic feedback: a press that selects an interface control gives a SELECTION pulse.
    void OnUpdate() override;
    // Leaves the slot code below start-up finds it in, so nobody reaches a manager that is gone.
    void OnDestroy() override;

    static void RegisterType();

private:
    engine::Routine Burst(int amount, float timeBetween, HapticType type, bool useRealTime);

    std::unique_ptr<HapticsBase> m_haptics;
    bool m_supported = false;
};
} // namespace VLHaptics
