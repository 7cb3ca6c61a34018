#pragma once
#include "core/BaseBehaviour.h"
#include "engine/loop/Event.h"

namespace VLGameplay
{
// Turns presses on its interface element (usually full-screen) into the static Input event.
class TouchArea : public VLCore::BaseBehaviour
{
public:
    enum class PressType { DOWN = 0, UP = 1 };
    static void RegisterType();

    void OnUpdate() override;

    static bool Pressed() { return s_pressed; }
    static void SendInputEvent(PressType press) { Input.Raise(press); }
    static inline engine::Event<PressType> Input;

    // A release lost while screens change is delivered once.
    bool m_workInScreenTransition = false;

private:
    bool PressLandsHere() const;

    bool m_pressHere = false;
    static inline bool s_pressed = false;
};
} // namespace VLGameplay
