#pragma once
#include <memory>

#include "startup/ServiceForwards.h"

namespace VLCore
{
// The service hub: one process-wide object holding four access objects, each absent until its
// start-up step fills it. The access objects keep non-owning references; the start-up component
// owns the services.
class Ostrel
{
public:
    class CoreAccess;
    class AnalyticsAccess;
    class AudioAccess;
    class HapticsAccess;

    // Made on first use and kept for the life of the process.
    static Ostrel& Instance();

    CoreAccess* Core() const { return m_coreAccess.get(); }
    AnalyticsAccess* Analytics() const { return m_analyticsAccess.get(); }
    AudioAccess* Audio() const { return m_audioAccess.get(); }
    HapticsAccess* Haptics() const { return m_hapticsAccess.get(); }

    // The core, analytics and haptics access objects are made once; later calls change nothing.
    void InitialiseCoreOstrel(SaveDataManager* saveDataManager, UseStatsManager* useStatsManager,
                              DeviceSettingsManager* deviceSettingsManager,
                              LocalPushNotification* localPushNotification, UI::CoreUI* coreUI,
                              NetworkSettingsManager* networkSettingsManager);
    void InitialiseAnalyticsOstrel(VLAnalytics::AnalyticsHandler* analyticsHandler,
                                   VLAnalytics::AnalyticsManager* analyticsManager);
    // Always replaces the audio access object.
    void InitialiseAudioOstrel(VLAudio::AudioManager* audioManager);
    void InitialiseHapticsOstrel(VLHaptics::HapticsManager* hapticsManager);

    // Forgets every access object. The services' owner calls it when it goes, so nothing keeps
    // pointing at services that no longer exist.
    void Clear();

private:
    Ostrel();
    ~Ostrel();

    std::unique_ptr<AnalyticsAccess> m_analyticsAccess;
    std::unique_ptr<AudioAccess> m_audioAccess;
    std::unique_ptr<CoreAccess> m_coreAccess;
    std::unique_ptr<HapticsAccess> m_hapticsAccess;
};
} // namespace VLCore

#include "startup/OstrelAnalyticsAccess.h"
#include "startup/OstrelAudioAccess.h"
#include "startup/OstrelCoreAccess.h"
#include "startup/OstrelHapticsAccess.h"
