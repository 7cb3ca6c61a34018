#pragma once
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "ui/PopUpBase.h"
#include "ui/UIAnimator.h"

namespace VLUserInterface
{
// The settings pop-up: switches for sound effects and haptic feedback. The state lives in the
// audio and haptics services, which keep it; the pop-up reads and flips it, slides its
// switches, plays the button sounds and reports what the player did.
class PopUpSettings : public VLCore::UI::PopUpBase
{
public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/PopUpSettings";
    static constexpr const char* ANIM_SLIDEON = "SlideOn";
    static constexpr const char* ANIM_SLIDEOFF = "SlideOff";
    static constexpr const char* ANIM_ON = "On";
    static constexpr const char* ANIM_OFF = "Off";

    void OnSoundTogglePressed();
    void OnHapticTogglePressed();
    void OnEmailPressed();
    void OnPrivacyPolicyPressed() {}
    void OnClosePressed();
    // Escapes a text for a URL, spaces as "%20" (never "+").
    static std::string MyEscapeURL(const std::string& url);

    // The pop-up's own start-up: runs once shown, before its first frame.
    void OnStart() override;

    static void RegisterType();

    // Authored.
    engine::Ref<VLCore::UI::UIAnimator> m_soundToggle;
    engine::Ref<engine::SceneObject> m_hapticToggleGroup;
    engine::Ref<VLCore::UI::UIAnimator> m_hapticToggle;
    engine::Ref<engine::SceneObject> m_feedbackButton;
    engine::Ref<engine::SceneObject> m_privacyPolicyButton;
};
} // namespace VLUserInterface
