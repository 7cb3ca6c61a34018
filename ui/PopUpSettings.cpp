/*
 * Runs the settings pop-up: it shows the sound and haptic switches as their managers report them
 * and passes each press back to those managers. OnStart sets the switches without a slide, hides
 * what is not offered and sends the opening event. A toggle press changes the manager, saves the
 * choice, reports the new status, slides the switch and plays a matching sound. The managers are
 * looked up at each use, and a toggle press without its manager does nothing.
 */
#include "ui/PopUpSettings.h"

#include "analytics/AnalyticsHandler.h"
#include "analytics/Events.h"
#include "analytics/ParamValues.h"
#include "analytics/Params.h"
#include "audio/AudioManager.h"
#include "core/ServiceSlot.h"
#include "core/save/SaveDataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/device/Application.h"
#include "engine/net/Encoding.h"
#include "haptics/HapticsManager.h"
#include "ui/CoreUI.h"

namespace VLUserInterface
{
namespace
{
VLAudio::AudioManager* Audio() { return VLCore::ServiceSlot<VLAudio::AudioManager>::Get(); }
VLHaptics::HapticsManager* Haptics() { return VLCore::ServiceSlot<VLHaptics::HapticsManager>::Get(); }

void SendEvent(const std::string& name)
{
    if (auto* analytics = VLCore::ServiceSlot<VLAnalytics::AnalyticsHandler>::Get()) analytics->SendEvent(name);
}

void SendStatus(const std::string& name, bool on)
{
    if (auto* analytics = VLCore::ServiceSlot<VLAnalytics::AnalyticsHandler>::Get())
        analytics->SendEvent(name, VLAnalytics::Params::STATUS,
                             std::string(on ? VLAnalytics::ParamValues::ON : VLAnalytics::ParamValues::OFF));
}

// The player's choice is written when it is made: a game killed right after a switch was flipped
// starts the next time with the switch as it was left.
void KeepChoice()
{
    if (auto* store = VLCore::ServiceSlot<VLCore::SaveDataManager>::Get()) store->CommitChangedBuckets();
}

// OnStart passes slide as false and the presses pass true: turning a switch off by a press plays
// ANIM_SLIDEOFF, while opening with it off plays ANIM_OFF.
void Show(VLCore::UI::UIAnimator* toggle, bool on, bool slide)
{
    if (!toggle) return;
    toggle->PlayAnimation(slide ? (on ? PopUpSettings::ANIM_SLIDEON : PopUpSettings::ANIM_SLIDEOFF)
                                : (on ? PopUpSettings::ANIM_ON : PopUpSettings::ANIM_OFF));
}
} // namespace

void PopUpSettings::RegisterType()
{
    auto builder = engine::ComponentRegistry::Instance()
                       .Register<PopUpSettings>("VLUserInterface.PopUpSettings")
                       .Field("m_soundToggle", &PopUpSettings::m_soundToggle)
                       .Field("m_hapticToggleGroup", &PopUpSettings::m_hapticToggleGroup)
                       .Field("m_hapticToggle", &PopUpSettings::m_hapticToggle)
                       .Field("m_feedbackButton", &PopUpSettings::m_feedbackButton)
                       .Field("m_privacyPolicyButton", &PopUpSettings::m_privacyPolicyButton)
                       .Action("OnSoundTogglePressed", &PopUpSettings::OnSoundTogglePressed)
                       .Action("OnHapticTogglePressed", &PopUpSettings::OnHapticTogglePressed)
                       .Action("OnEmailPressed", &PopUpSettings::OnEmailPressed)
                       .Action("OnPrivacyPolicyPressed", &PopUpSettings::OnPrivacyPolicyPressed)
                       .Action("OnClosePressed", &PopUpSettings::OnClosePressed);
    RegisterPopUpActions(builder);
}

void PopUpSettings::OnStart()
{
    VLAudio::AudioManager* audio = Audio();
    // Without an audio manager the switch shows as off.
    if (m_soundToggle) Show(m_soundToggle.Get(), audio && audio->SFXEnabled(), false);

    VLHaptics::HapticsManager* haptics = Haptics();
    bool supported = haptics && haptics->Supported();
    // Done before the toggle is looked at: where haptics are unsupported, a toggle inside this
    // group is then inactive in the tree, and the test below leaves it alone.
    if (m_hapticToggleGroup) m_hapticToggleGroup->SetActive(supported);
    if (m_hapticToggle && m_hapticToggle->Owner().IsActiveInTree())
        Show(m_hapticToggle.Get(), haptics && haptics->Enabled(), false);

    // Both buttons are hidden at every start, whatever state the template gave them.
    if (m_feedbackButton) m_feedbackButton->SetActive(false);
    if (m_privacyPolicyButton) m_privacyPolicyButton->SetActive(false);

    SendEvent(VLAnalytics::Events::SETTINGS_PRESSED);
    PlayButtonSound(true);
}

void PopUpSettings::OnSoundTogglePressed()
{
    VLAudio::AudioManager* audio = Audio();
    if (!audio) return;
    // If sound is on, this gives false, and the same value goes to the manager, the status event,
    // the slide and the choice of button sound.
    bool on = !audio->SFXEnabled();
    audio->SetSFXEnabled(on);
    KeepChoice();
    SendStatus(VLAnalytics::Events::SOUND_TOGGLED, on);
    Show(m_soundToggle.Get(), on, true);
    PlayButtonSound(on);
}

void PopUpSettings::OnHapticTogglePressed()
{
    VLHaptics::HapticsManager* haptics = Haptics();
    if (!haptics) return;
    haptics->SetEnabled(!haptics->Enabled());
    KeepChoice();
    // Read back from the manager rather than assumed, so the switch, the sound and the event show
    // the state it really holds after the change.
    bool on = haptics->Enabled();
    Show(m_hapticToggle.Get(), on, true);
    PlayButtonSound(on);
    SendStatus(VLAnalytics::Events::HAPTIC_TOGGLED, on);
}

void PopUpSettings::OnEmailPressed()
{
    if (engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable)
    {
        PlayButtonSound(true);
        return;
    }
    // Reached when the device has no connection. The empty text makes PopUpInfo::Init return
    // early, so the template's own message stays.
    if (auto* coreUI = VLCore::ServiceSlot<VLCore::UI::CoreUI>::Get()) coreUI->ShowInfoPopUp(nullptr, "");
    PlayButtonSound(false);
}

void PopUpSettings::OnClosePressed()
{
    Close();
    PlayButtonSound(false);
}

// Form encoding writes a space as "+" and a real plus as "%2B", so each "+" left in the escaped
// text stands for a space and can become "%20". For example, "a b+c" is escaped to "a+b%2Bc" and
// comes out as "a%20b%2Bc".
std::string PopUpSettings::MyEscapeURL(const std::string& url)
{
    std::string escaped = engine::net::Encoding::FormEscape(url);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped)
        if (c == '+') out += "%20";
        else out += c;
    return out;
}
} // namespace VLUserInterface
