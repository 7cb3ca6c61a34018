/*
 * Builds the process-wide services, hands them to the hub, and later passes application events on
 * to them. The first component to be created claims the static instance and runs the start-up
 * steps in order, so later steps can rely on the save store and core services made by earlier
 * ones. Pause and quit then go through analytics, listeners and the save store in a set sequence.
 * The flag raised for that first component gates the later callbacks, so a duplicate cannot save,
 * ask for permissions or clear the hub.
 */
#include "startup/Bootstrap.h"

#include "analytics/AnalyticsHandler.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsSaveData.h"
#include "audio/AudioInterface.h"
#include "audio/AudioManager.h"
#include "core/AppDelegateLoudspeaker.h"
#include "core/CoreEvents.h"
#include "core/Debugger.h"
#include "core/LocalPushNotification.h"
#include "startup/Ostrel.h"
#include "core/SharedSystems.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/platform/AndroidPermission.h"
#include "core/save/SaveDataInterface.h"
#include "core/save/SaveDataManager.h"
#include "core/stats/UseStatsManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/loop/App.h"
#include "engine/prefs/Preferences.h"
#include "haptics/HapticsManager.h"
#include "ui/CoreUI.h"
#include "ui/CoreUIInterface.h"

namespace VLCore
{
Bootstrap::Bootstrap() = default;
Bootstrap::~Bootstrap() = default;

void Bootstrap::OnCreate()
{
    // A duplicate returns with its start-up flag still false, so when its object is destroyed
    // OnDestroy leaves early and the hub keeps the first component's services.
    if (s_instance)
    {
        // The first start-up component stays the only one; this one takes its object away.
        engine::App::Current().Destroy(Owner());
        return;
    }
    // The instance is set before the steps run, so code called during start-up can already reach
    // this component through Instance().
    s_instance.Reset(this);
    m_isStartUpComponent = true;
    engine::App::Current().KeepAcrossSceneLoads(Owner());
    RunStartUp();
}

// The order matters: InitCore makes the save store that analytics and audio rely on, and the
// scene's objects are switched on last, when the hub is already filled. Several of the steps are
// empty bodies in the header that hold a place in the sequence.
void Bootstrap::RunStartUp()
{
    InitDebugger();
    InitCore();
    InitServer();
    InitAttribution();
    InitLocalisation();
    InitGameSettings();
    InitGDPR();
    InitLocalPushNotification();
    InitAnalytics();
    InitGameTune();
    InitAds();
    InitCrossPromotion();
    InitMarket();
    InitRating();
    InitAudio();
    InitHaptics();
    SetCrossLinks();
    InitDebugMenu();
    InitSceneExecutionOrder();
}

void Bootstrap::InitDebugger()
{
    Debugger::Init(SharedSystems::SYSTEM_COUNT);
    m_unversioned = std::make_unique<UnversionedClass>();
}

// Everything the core access object points at must exist before the hub call at the end. The hub
// ignores a second call while it holds a core access object, so a service created afterwards would
// stay null there.
void Bootstrap::InitCore()
{
    InitSaveData();
    InitAppDelegateLoudspeaker();
    InitDeviceSettingsManager();
    InitCoreUI();
    InitNetworkManager();
    // Only constructed here so that the hub can take the pointer; its Init runs later, as a step
    // of its own in RunStartUp.
    m_localPushNotification = std::make_unique<LocalPushNotification>();
    Ostrel::Instance().InitialiseCoreOstrel(m_saveDataManager.get(), m_useStatsManager.get(),
                                            m_deviceSettingsManager.Get(), m_localPushNotification.get(),
                                            m_coreUI.get(), m_networkSettingsManager.get());
}

void Bootstrap::InitSaveData()
{
    m_saveDataManager = std::make_unique<SaveDataManager>();
    m_saveDataManager->Initialise(m_saveDataInterface.Get());
    // Analytics keeps its device id and offline records in the store.
    VLAnalytics::AnalyticsSaveData::Set(m_saveDataManager.get());
    // Comes after the store's Initialise because the use statistics are given that store to work
    // with.
    m_useStatsManager = std::make_unique<UseStatsManager>();
    m_useStatsManager->Initialise(*m_saveDataManager);
}

void Bootstrap::InitAppDelegateLoudspeaker()
{
    engine::SceneObject& object = engine::SceneObject::Create(AppDelegateLoudspeaker::OBJECT_NAME);
    engine::App::Current().KeepAcrossSceneLoads(object);
    AppDelegateLoudspeaker& relay = object.AddComponent<AppDelegateLoudspeaker>();
    m_appDelegateLoudspeaker.Reset(&relay);
    relay.SetReadyForMessages();
    // The handler captures this component, so the subscription must not outlive it; OnDestroy
    // drops it explicitly.
    m_memoryWarning = engine::Subscription(AppDelegateLoudspeaker::ReceivedMemoryWarning,
                                           [this] { HandleRecievedMemoryWarning(); });
}

void Bootstrap::InitDeviceSettingsManager()
{
    // The object is created under the same parent as the start-up object. The scene holds the
    // component and this class keeps only a reference, unlike the services held by unique_ptr.
    engine::SceneObject& object = engine::SceneObject::Create("DeviceSettingsManager", SiblingParent());
    engine::App::Current().KeepAcrossSceneLoads(object);
    m_deviceSettingsManager.Reset(&object.AddComponent<DeviceSettingsManager>());
}

void Bootstrap::InitCoreUI()
{
    m_coreUI = std::make_unique<UI::CoreUI>();
    m_coreUI->Initialise(m_coreUIInterface.Get());
    // The device's back press reaches the pop-ups as the framework's own notification.
    m_backPress = engine::Subscription(engine::App::Current().BackPressed, [] { CoreEvents::SendSystemBackPressed(); });
}

void Bootstrap::InitNetworkManager()
{
    // Takes the authored interface reference, not the CoreUI object, together with
    // default-constructed settings.
    m_networkSettingsManager = std::make_unique<NetworkSettingsManager>(m_coreUIInterface.Get(), NetworkSettings{});
}

void Bootstrap::InitLocalPushNotification()
{
    if (m_localPushNotification) m_localPushNotification->Init();
}

void Bootstrap::InitAnalytics()
{
    m_analyticsHandler = std::make_unique<VLAnalytics::AnalyticsHandler>();
    m_analyticsManager = std::make_unique<VLAnalytics::AnalyticsManager>();
    // Both objects exist before either is initialised, and the hub receives them only afterwards,
    // so Ostrel's Analytics() is still null while these two calls run.
    m_analyticsHandler->Initialize(std::nullopt);
    m_analyticsManager->Initialize(std::nullopt);
    Ostrel::Instance().InitialiseAnalyticsOstrel(m_analyticsHandler.get(), m_analyticsManager.get());
}

void Bootstrap::InitAudio()
{
    // After the save store: the manager reads its saved switches.
    m_audioManager = std::make_unique<VLAudio::AudioManager>();
    m_audioManager->Initialise(m_audioInterface.Get());
    Ostrel::Instance().InitialiseAudioOstrel(m_audioManager.get());
}

void Bootstrap::InitHaptics()
{
    engine::SceneObject& object = engine::SceneObject::Create("Haptics", SiblingParent());
    engine::App::Current().KeepAcrossSceneLoads(object);
    VLHaptics::HapticsManager& manager = object.AddComponent<VLHaptics::HapticsManager>();
    m_hapticsManager.Reset(&manager);
    // Initialised before the hub publishes it, so code that finds haptics through the hub gets a
    // manager whose Initialise has already run.
    manager.Initialise();
    Ostrel::Instance().InitialiseHapticsOstrel(&manager);
}

void Bootstrap::InitSceneExecutionOrder()
{
    // Objects are switched on one after another in their authored order; references that no longer
    // resolve are skipped.
    for (auto& object : m_sceneExecutionOrder)
        if (engine::SceneObject* o = object.Get()) o->SetActive(true);
}

engine::Transform* Bootstrap::SiblingParent() const { return Owner().GetTransform().Parent(); }

void Bootstrap::OnStart()
{
    if (m_isStartUpComponent) AskAndroidPermissions();
}

// Asks for external storage writing unless the stored flag says it was asked before or the device
// settings already report the permission. The second case returns without setting the flag, so the
// question can still come up in a later run if the permission is gone by then. With no device
// settings object the check falls through to the platform query.
void Bootstrap::AskAndroidPermissions()
{
    engine::Preferences& prefs = engine::Preferences::Shared();
    DeviceSettingsManager* device = m_deviceSettingsManager.Get();
    if (prefs.GetInt(PERMISSIONS_ASKED_KEY, 0) != 0) return;
    if (device && device->CheckWriteExternalPermission()) return;
    // Asked at most once per installation, whatever the player answers.
    prefs.SetInt(PERMISSIONS_ASKED_KEY, 1);
    if (!AndroidPermission::HasUserAuthorizedPermission(AndroidPermission::EXTERNAL_STORAGE_WRITE))
        AndroidPermission::RequestUserPermission(AndroidPermission::EXTERNAL_STORAGE_WRITE);
}

void Bootstrap::SaveAndCommit()
{
    if (m_saveDataManager) m_saveDataManager->Save();
}

// High-priority listeners run before the save, so what they write to the store on a pause is
// included in it, while changes made by low-priority listeners come after it. On resume, with
// paused false, the session flush and the save are skipped but the other calls still run.
void Bootstrap::OnPause(bool paused)
{
    if (!m_isStartUpComponent) return;
    if (m_analyticsManager) m_analyticsManager->AppSuspendHasBegun(paused);
    CoreEvents::SendHighPriorityPause(paused);
    if (m_useStatsManager) m_useStatsManager->DoOnPause(paused);
    if (paused && m_analyticsHandler) m_analyticsHandler->FlushSession();
    if (m_analyticsManager) m_analyticsManager->DoOnPause(paused);
    if (paused) SaveAndCommit();
    if (m_localPushNotification) m_localPushNotification->DoOnPause(paused);
    CoreEvents::SendLowPriorityPause(paused);
}

void Bootstrap::OnQuit()
{
    if (!m_isStartUpComponent) return;
    if (m_analyticsManager) m_analyticsManager->AppSuspendHasBegun(true);
    // Sent ahead of SaveAndCommit so that listeners can put their last values into the store
    // before it is written.
    CoreEvents::SendHighPriorityQuit();
    SaveAndCommit();
    if (m_analyticsHandler) m_analyticsHandler->FlushSession();
    if (m_analyticsManager) m_analyticsManager->FlushSession();
    CoreEvents::SendLowPriorityQuit();
}

void Bootstrap::HandleRecievedMemoryWarning()
{
    // Forget every loaded template nothing holds any more; they load again when next needed.
    engine::ContentLoader::ClearCache();
}

void Bootstrap::OnDestroy()
{
    if (!m_isStartUpComponent) return;
    // The services go with their owner: the hub must not keep pointing at them.
    m_memoryWarning.Reset();
    Ostrel::Instance().Clear();
    // The shared pointer is cleared only if it still refers to this component's store, so a store
    // set by someone else is left alone.
    if (VLAnalytics::AnalyticsSaveData::Get() == m_saveDataManager.get()) VLAnalytics::AnalyticsSaveData::Set(nullptr);
    Debugger::Shutdown();
    // With the flag down, a later pause or quit call returns at once, as does a second OnDestroy.
    m_isStartUpComponent = false;
}

void Bootstrap::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<Bootstrap>("VLCore.Bootstrap")
        .Field("m_coreUIInterface", &Bootstrap::m_coreUIInterface)
        .Field("m_saveDataInterface", &Bootstrap::m_saveDataInterface)
        .Field("m_audioInterface", &Bootstrap::m_audioInterface)
        .Field("m_sceneExecutionOrder", &Bootstrap::m_sceneExecutionOrder);
}
} // namespace VLCore
