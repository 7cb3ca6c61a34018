#include "startup/Ostrel.h"

#include "core/ServiceSlot.h"
#include "core/UseStatsReporting.h"

namespace VLCore
{
namespace
{
// The use statistics' view of the services above the core, read from the hub at each call so it
// follows the hub as it fills and clears.
class HubUseStatsReporting : public UseStatsReporting
{
public:
    engine::SceneObject* Canvas() const override
    {
        auto* core = Ostrel::Instance().Core();
        return core ? core->GetCanvas() : nullptr;
    }
    void SendEvent(const std::string& eventName, const std::vector<Param>& params) override
    {
        auto* analytics = Ostrel::Instance().Analytics();
        if (!analytics) return;
        std::vector<Ostrel::AnalyticsAccess::Param> named;
        named.reserve(params.size());
        for (const auto& [name, value] : params) named.push_back({name, value});
        if (analytics->GetAnalyticsHandler()) analytics->GetAnalyticsHandler()->SendEvent(eventName, named);
    }
};
} // namespace

// Code below start-up reaches the services through slots the hub fills as it takes them and
// empties when it forgets them.
Ostrel::Ostrel()
{
    static HubUseStatsReporting s_useStatsReporting;
    ServiceSlot<UseStatsReporting>::Fill(&s_useStatsReporting);
}
Ostrel::~Ostrel() = default;

Ostrel& Ostrel::Instance()
{
    // Never destroyed: services may still reach the hub while the process shuts down.
    static Ostrel* s_instance = new Ostrel();
    return *s_instance;
}

void Ostrel::InitialiseCoreOstrel(SaveDataManager* saveDataManager, UseStatsManager* useStatsManager,
                                  DeviceSettingsManager* deviceSettingsManager,
                                  LocalPushNotification* localPushNotification, UI::CoreUI* coreUI,
                                  NetworkSettingsManager* networkSettingsManager)
{
    if (m_coreAccess) return;
    m_coreAccess = std::make_unique<CoreAccess>(saveDataManager, useStatsManager, deviceSettingsManager,
                                                localPushNotification, coreUI, networkSettingsManager);
    ServiceSlot<SaveDataManager>::Fill(saveDataManager);
    ServiceSlot<UI::CoreUI>::Fill(coreUI);
}

void Ostrel::InitialiseAnalyticsOstrel(VLAnalytics::AnalyticsHandler* analyticsHandler,
                                       VLAnalytics::AnalyticsManager* analyticsManager)
{
    if (m_analyticsAccess) return;
    m_analyticsAccess = std::make_unique<AnalyticsAccess>(analyticsHandler, analyticsManager);
    ServiceSlot<VLAnalytics::AnalyticsHandler>::Fill(analyticsHandler);
    ServiceSlot<VLAnalytics::AnalyticsManager>::Fill(analyticsManager);
}

void Ostrel::InitialiseAudioOstrel(VLAudio::AudioManager* audioManager)
{
    m_audioAccess = std::make_unique<AudioAccess>(audioManager);
    ServiceSlot<VLAudio::AudioManager>::Fill(audioManager);
}

void Ostrel::InitialiseHapticsOstrel(VLHaptics::HapticsManager* hapticsManager)
{
    if (m_hapticsAccess) return;
    m_hapticsAccess = std::make_unique<HapticsAccess>(hapticsManager);
    ServiceSlot<VLHaptics::HapticsManager>::Fill(hapticsManager);
}

void Ostrel::Clear()
{
    m_hapticsAccess.reset();
    ServiceSlot<VLHaptics::HapticsManager>::Empty();
    m_audioAccess.reset();
    ServiceSlot<VLAudio::AudioManager>::Empty();
    m_analyticsAccess.reset();
    ServiceSlot<VLAnalytics::AnalyticsManager>::Empty();
    ServiceSlot<VLAnalytics::AnalyticsHandler>::Empty();
    m_coreAccess.reset();
    ServiceSlot<SaveDataManager>::Empty();
    ServiceSlot<UI::CoreUI>::Empty();
}
} // namespace VLCore
