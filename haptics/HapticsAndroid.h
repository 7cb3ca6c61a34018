#pragma once
#include "haptics/HapticsBase.h"

namespace VLHaptics
{
// Haptic feedback on the view that hosts the game. Every type gives the same system feedback,
// the virtual-key one. The desktop has no vibrator: pulses are counted.
class HapticsAndroid : public HapticsBase
{
public:
    // The system's value of the virtual-key feedback constant.
    static constexpr int VIRTUAL_KEY = 1;

    HapticsAndroid() : HapticFeedbackConstantsKey(VIRTUAL_KEY) {}
    // Devices with more than 1023 MB of memory count as supporting haptics.
    bool IsSupported() override;
    void Trigger(int type) override;

    static int PulsesPerformed() { return s_pulses; }
    static void ResetPulses() { s_pulses = 0; }

    const int HapticFeedbackConstantsKey;

private:
    static inline int s_pulses = 0;
};
} // namespace VLHaptics
