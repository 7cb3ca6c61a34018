/*
 * Turns a haptic request into a short rumble on an attached game controller and keeps a bounded
 * record of requests. Trigger ignores its type and passes one fixed constant to
 * PerformHapticFeedback, which records it before asking FindController for a device, so a request
 * counts even when nothing can rumble. SDL's controller layer is started by the first request
 * outside a headless run, and the opened controller is kept for later requests.
 */
#include "haptics/HapticsAndroid.h"

#include <SDL.h>

#include "engine/device/Application.h"
#include "engine/device/Log.h"

namespace VLHaptics
{
HapticsAndroid::HapticsAndroid() : HapticFeedbackConstantsKey(VIRTUAL_KEY) {}

HapticsAndroid::~HapticsAndroid()
{
    // The controller has to be closed while its subsystem is still running.
    if (m_controller) SDL_GameControllerClose(m_controller);
    if (m_controllersReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool HapticsAndroid::IsSupported() { return engine::Device::SystemMemorySizeMB() > 1023; }

void HapticsAndroid::Trigger(int type) { PerformHapticFeedback(HapticFeedbackConstantsKey); }

void HapticsAndroid::PerformHapticFeedback(int feedbackConstant)
{
    if (s_performed.size() == FEEDBACK_KEPT) s_performed.erase(s_performed.begin());
    s_performed.push_back(feedbackConstant);
    ++s_pulses;
    if (!FindController()) return;
    if (SDL_GameControllerRumble(m_controller, 0x6000, 0xC000, RUMBLE_MS) != 0)
        engine::Log::Warning(std::string("haptics: the controller did not rumble: ") + SDL_GetError());
}

bool HapticsAndroid::FindController()
{
    // Headless runs touch no devices.
    if (engine::Application::IsHeadless()) return false;
    if (!m_controllersTried)
    {
        // Set before the attempt, so a failed start is not tried again on later requests.
        m_controllersTried = true;
        // The game handles its own stop signals; the controller layer must not take them over.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        m_controllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!m_controllersReady)
            engine::Log::Info(std::string("haptics: no game controllers (") + SDL_GetError() + "); feedback is recorded only");
    }
    if (!m_controllersReady) return false;
    if (m_controller && SDL_GameControllerGetAttached(m_controller)) return true;
    // A controller that was unplugged is let go, and the search below may find another.
    if (m_controller)
    {
        SDL_GameControllerClose(m_controller);
        m_controller = nullptr;
    }
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks() && !m_controller; ++i)
    {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* candidate = SDL_GameControllerOpen(i);
        if (candidate && SDL_GameControllerHasRumble(candidate)) m_controller = candidate;
        else if (candidate) SDL_GameControllerClose(candidate);
    }
    return m_controller != nullptr;
}
} // namespace VLHaptics
