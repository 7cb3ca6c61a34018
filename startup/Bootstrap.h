#pragma once
#include <memory>
#include <vector>

#include "startup/ServiceForwards.h"
#include "core/UnversionedClass.h"
#include "engine/loop/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace VLCore
{
// The start-up component of the first scene. The first one creates the process-wide services in
// a fixed order, fills the service hub and then switches on the scene's game objects; it relays
// pause, quit and low memory to the services in a fixed order. Any later one removes itself.
class Bootstrap : public engine::Component
{
public:
    static constexpr const char* PERMISSIONS_ASKED_KEY = "permissions_asked";

    Bootstrap();
    ~Bootstrap() override;

    void OnCreate() override;
    void OnStart() override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void OnDestroy() override;

    // The live start-up component, or null.
    static Bootstrap* Instance() { return s_instance.Get(); }

    SaveDataManager* GetSaveDataManager() const { return m_saveDataManager.get(); }
    UseStatsManager* GetUseStatsManager() const { return m_useStatsManager.get(); }
    VLAnalytics::AnalyticsHandler* GetAnalyticsHandler() const { return m_analyticsHandler.get(); }
    VLAnalytics::AnalyticsManager* GetAnalyticsManager() const { return m_analyticsManager.get(); }
    VLAudio::AudioManager* GetAudioManager() const { return m_audioManager.get(); }
    UI::CoreUI* GetCoreUI() const { return m_coreUI.get(); }

    static void RegisterType();

    // Authored references.
    engine::Ref<UI::CoreUIInterface> m_coreUIInterface;
    engine::Ref<SaveDataInterface> m_saveDataInterface;
    engine::Ref<VLAudio::AudioInterface> m_audioInterface;
    std::vector<engine::Ref<engine::SceneObject>> m_sceneExecutionOrder;

private:
    void RunStartUp();
    void InitDebugger();
    void InitCore();
    void InitSaveData();
    void InitAppDelegateLoudspeaker();
    void InitDeviceSettingsManager();
    void InitCoreUI();
    void InitNetworkManager();
    void InitLocalPushNotification();
    void InitAnalytics();
    void InitAudio();
    void InitHaptics();
    void InitSceneExecutionOrder();
    // Steps the framework offers that this game leaves empty.
    void InitServer() {}
    void InitAttribution() {}
    void InitLocalisation() {}
    void InitGameSettings() {}
    void InitGDPR() {}
    void InitGameTune() {}
    void InitAds() {}
    void InitCrossPromotion() {}
    void InitMarket() {}
    void InitRating() {}
    void SetCrossLinks() {}
    void InitDebugMenu() {}

    void AskAndroidPermissions();
    void HandleRecievedMemoryWarning();
    void SaveAndCommit();
    engine::Transform* SiblingParent() const;

    static inline engine::Ref<Bootstrap> s_instance;

    bool m_isStartUpComponent = false;
    std::unique_ptr<UnversionedClass> m_unversioned;
    std::unique_ptr<SaveDataManager> m_saveDataManager;
    std::unique_ptr<UseStatsManager> m_useStatsManager;
    engine::Ref<AppDelegateLoudspeaker> m_appDelegateLoudspeaker;
    engine::Ref<DeviceSettingsManager> m_deviceSettingsManager;
    std::unique_ptr<LocalPushNotification> m_localPushNotification;
    std::unique_ptr<UI::CoreUI> m_coreUI;
    std::unique_ptr<NetworkSettingsManager> m_networkSettingsManager;
    std::unique_ptr<VLAnalytics::AnalyticsHandler> m_analyticsHandler;
    std::unique_ptr<VLAnalytics::AnalyticsManager> m_analyticsManager;
    std::unique_ptr<VLAudio::AudioManager> m_audioManager;
    engine::Ref<VLHaptics::HapticsManager> m_hapticsManager;
    engine::Subscription m_memoryWarning;
    engine::Subscription m_backPress;
};
} // namespace VLCore
