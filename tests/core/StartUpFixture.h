#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/BaseProvider.h"
#include "analytics/BaseSchema.h"
#include "analytics/Provider.h"
#include "audio/AudioInterface.h"
#include "startup/Bootstrap.h"
#include "startup/Ostrel.h"
#include "core/platform/AndroidPermission.h"
#include "core/platform/NativePlugin.h"
#include "core/save/ProjectSaveDataInterface.h"
#include "core/stats/VisibleItemProbe.h"
#include "engine/loop/Time.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/TestApp.h"
#include "ui/CoreUIInterface.h"

namespace core_tests
{
// A shared journal of what the services were told, in the order they were told it.
using Journal = std::vector<std::string>;

// Named-event provider that writes what it receives into the journal.
class JournalProvider : public VLAnalytics::Provider
{
public:
    explicit JournalProvider(Journal& journal) : Provider("journal"), m_journal(journal) {}
    void FlushSession() override { m_journal.push_back("handler flush"); }
    void LogEventInternal(const std::string& eventName, const VLCore::SaveTable* parameters) override
    {
        m_journal.push_back("event " + eventName);
        events.push_back({eventName, parameters ? *parameters : VLCore::SaveTable{}});
    }
    struct Received
    {
        std::string name;
        VLCore::SaveTable parameters;
    };
    std::vector<Received> events;

private:
    Journal& m_journal;
};

// Record provider that writes suspensions and flushes into the journal.
class JournalRecordProvider : public VLAnalytics::BaseProvider
{
public:
    explicit JournalRecordProvider(Journal& journal) : m_journal(journal) {}
    void FlushSession() override { m_journal.push_back("manager flush"); }
    void LogEventInternal(VLAnalytics::BaseSchema& schema) override { m_journal.push_back("record " + schema.EventName()); }
    void AppSuspendHasBegun(bool suspend) override { m_journal.push_back(std::string("suspend ") + (suspend ? "1" : "0")); }

private:
    Journal& m_journal;
};

// A headless app whose start-up object is built as the first scene builds it, with a settable
// wall clock (starting at m_now) and journalling analytics providers.
class StartUpTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        VLCore::NativePlugin::Reset();
        VLCore::AndroidPermission::Reset();
        engine::Clock::SetNow([this] { return m_now; });
        engine::Clock::SetUtcOffsetMinutes([] { return 0; });
    }
    void TearDown() override
    {
        m_app.reset();
        // The handler's providers outlive it; the journalling one must not outlive this test.
        VLAnalytics::AnalyticsHandler::ClearProviders();
        engine::Clock::UseSystem();
        VLCore::VisibleItemProbe::SetCanvasReader(nullptr);
        VLCore::VisibleItemProbe::SetPopUpCheck(nullptr);
        VLCore::NativePlugin::Reset();
        AppTest::TearDown();
    }

    // Builds the start-up object (inactive while its references are set) and brings it to life.
    VLCore::Bootstrap& Boot(const std::vector<engine::SceneObject*>& executionOrder = {})
    {
        m_canvas = &engine::SceneObject::Create("CoreCanvas");
        engine::SceneObject& object = engine::SceneObject::Create("Bootstrap");
        object.SetActive(false);
        auto& save = object.AddComponent<VLCore::ProjectSaveDataInterface>();
        auto& ui = object.AddComponent<VLCore::UI::CoreUIInterface>();
        ui.m_canvas.Reset(m_canvas);
        auto& audio = object.AddComponent<VLAudio::AudioInterface>();
        audio.m_audioMixer = "Audio/MainMixer";
        audio.m_allSnapshot = "All";
        audio.m_noneSnapshot = "None";
        audio.m_musicSnapshot = "Music";
        audio.m_sfxSnapshot = "SFX";
        auto& boot = object.AddComponent<VLCore::Bootstrap>();
        boot.m_saveDataInterface.Reset(&save);
        boot.m_coreUIInterface.Reset(&ui);
        boot.m_audioInterface.Reset(&audio);
        for (auto* o : executionOrder) boot.m_sceneExecutionOrder.emplace_back(o);
        object.SetActive(true);
        return boot;
    }

    // Puts journalling providers behind the live analytics services.
    void AttachJournal()
    {
        auto* analytics = VLCore::Ostrel::Instance().Analytics();
        ASSERT_NE(analytics, nullptr);
        auto provider = std::make_unique<JournalProvider>(m_journal);
        m_provider = provider.get();
        analytics->GetAnalyticsHandler()->RegisterProvider(std::move(provider));
        analytics->GetAnalyticsManager()->RegisterProvider(std::make_unique<JournalRecordProvider>(m_journal));
    }

    // Ends the run as the platform does, then starts a fresh one on the same data folder.
    void EndRun()
    {
        App().NotifyPause(true);
        App().NotifyQuit();
    }
    void Restart()
    {
        EndRun();
        m_app.reset();
        engine::Preferences::ResetShared();
        m_app = std::make_unique<engine::App>();
    }

    VLCore::SaveDataManager& Store() { return *VLCore::Bootstrap::Instance()->GetSaveDataManager(); }
    // What the committed file holds, read through a second connection.
    bool CommittedHasKey(const std::string& key)
    {
        engine::Preferences reader(engine::Preferences::Shared().File());
        return reader.HasKey(key);
    }
    size_t IndexOf(const std::string& entry) const
    {
        for (size_t i = 0; i < m_journal.size(); ++i)
            if (m_journal[i] == entry) return i;
        ADD_FAILURE() << "\"" << entry << "\" not in the journal";
        return SIZE_MAX;
    }

    int64_t m_now = 1'700'000'000'000;
    Journal m_journal;
    JournalProvider* m_provider = nullptr;
    engine::SceneObject* m_canvas = nullptr;
};
} // namespace core_tests
