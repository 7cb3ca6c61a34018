#pragma once
#include "engine/scene/Component.h"

namespace VLAudio
{
// Gives every selectable interface control a click sound: when a press selects a control, the
// sound list's automatic button sound plays as a one-shot on the general channel, unless the
// control's object carries the opt-out tag or sound effects are off.
class AudioAutoButton : public engine::Component
{
public:
    static constexpr const char* DONT_TRIGGER_AUTO_SOUND_TAG = "DontTriggerAutoButtonSound";

    // After every other per-frame step, so the press of this frame has already selected its control.
    void OnLateUpdate() override;

    static void RegisterType();
};
} // namespace VLAudio
