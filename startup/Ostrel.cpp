#include "startup/Ostrel.h"

namespace VLCore
{
Ostrel::Ostrel() = default;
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
}

void Ostrel::InitialiseAnalyticsOstrel(VLAnalytics::AnalyticsHandler* analyticsHandler,
                                       VLAnalytics::AnalyticsManager* analyticsManager)
{
    if (m_analyticsAccess) return;
    m_analyticsAccess = std::make_unique<AnalyticsAccess>(analyticsHandler, analyticsManager);
}

void Ostrel::InitialiseAudioOstrel(VLAudio::AudioManager* audioManager)
{
    m_audioAccess = std::make_unique<AudioAccess>(audioManager);
}

void Ostrel::InitialiseHapticsOstrel(VLHaptics::HapticsManager* hapticsManager)
{
    if (m_hapticsAccess) return;
    m_hapticsAccess = std::make_unique<HapticsAccess>(hapticsManager);
}

void Ostrel::Clear()
{
    m_hapticsAccess.reset();
    m_audioAccess.reset();
    m_analyticsAccess.reset();
    m_coreAccess.reset();
}
} // namespace VLCore
