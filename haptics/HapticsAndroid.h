#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "haptics/HapticsBase.h"

struct _SDL_GameController;

namespace VLHaptics
{
// Haptic feedback on the view that hosts the game. Every type gives the same system feedback,
// the virtual-key one. Desktops have no vibrator of their own: each feedback is recorded and, when
// a game controller with rumble is attached, the controller gives a short rumble instead.
class HapticsAndroid : public HapticsBase
{
public:
    // The system's value of the virtual-key feedback constant.
    static constexpr int VIRTUAL_KEY = 1;
    // The length of one controller rumble standing in for a tap on the screen.
    static constexpr unsigned RUMBLE_MS = 40;

    HapticsAndroid();
    ~HapticsAndroid() override;
    HapticsAndroid(const HapticsAndroid&) = delete;
    HapticsAndroid& operator=(const HapticsAndroid&) = delete;

    // Devices with more than 1023 MB of memory count as supporting haptics.
    bool IsSupported() override;
    void Trigger(int type) override;

    // The feedback constants of the latest requests made on the host view (at most
    // FEEDBACK_KEPT of them: a long session makes thousands), oldest first.
    static constexpr size_t FEEDBACK_KEPT = 64;
    static const std::vector<int>& PerformedFeedback() { return s_performed; }
    // Every request made in this process since the last reset.
    static int64_t PulsesPerformed() { return s_pulses; }
    static void ResetPulses()
    {
        s_performed.clear();
        s_pulses = 0;
    }

    const int HapticFeedbackConstantsKey;

private:
    // The view's "performHapticFeedback" with the given constant.
    void PerformHapticFeedback(int feedbackConstant);
    // Opens the first attached controller with rumble; false when there is none.
    bool FindController();

    bool m_controllersTried = false;
    bool m_controllersReady = false;
    _SDL_GameController* m_controller = nullptr;
    static inline std::vector<int> s_performed;
    static inline int64_t s_pulses = 0;
};
} // namespace VLHaptics
