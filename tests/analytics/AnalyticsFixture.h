/*
 * Gives analytics tests a save store on a throwaway preference file, and providers that write down
 * what reaches them instead of sending it. The base fixture publishes its store through the global
 * AnalyticsSaveData, and the peers fixture adds the loopback services and an HTTP client on top.
 * Preferences are created before the store built on them, and the global pointer is cleared before
 * the store is destroyed. The recording providers append to vectors they hold by reference, so the
 * test must keep those vectors alive longer.
 */
#pragma once
#include "analytics/AnalyticsSaveData.h"
#include "analytics/BaseProvider.h"
#include "analytics/BaseSchema.h"
#include "analytics/Provider.h"
#include "analytics/VendorID.h"
#include "core/save/SaveDataManager.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/peers/LoopbackPeers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace analytics_test
{
// A save store on a fresh preference file (restartable as the next run), wired as the store
// analytics keeps its ids and pages in, and every warning and error line collected.
class AnalyticsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Application::SetPersistentDataPath(m_dir.Path() / "data");
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Open();
        // Added after the first Open, so m_problems misses anything logged by that opening but
        // does hold what a later Restart logs.
        m_log = engine::Log::AddListener([this](engine::Log::Level level, const std::string& line) {
            if (level != engine::Log::Level::Info) m_problems.push_back(line);
        });
    }
    void TearDown() override
    {
        // The listener captures this, so it has to go before the fixture does.
        engine::Log::RemoveListener(m_log);
        VLAnalytics::AnalyticsSaveData::Set(nullptr);
        m_store.reset();
        m_prefs.reset();
        // Reachability is process-wide: a test that went offline would otherwise leave later tests
        // offline too.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void Open()
    {
        m_prefs = std::make_unique<engine::Preferences>(m_dir.Path() / "prefs.db");
        m_store = std::make_unique<VLCore::SaveDataManager>(*m_prefs);
        m_store->Initialise(nullptr);
        VLAnalytics::AnalyticsSaveData::Set(m_store.get());
    }
    // Saves and commits, then opens the store again from the file alone.
    void Restart()
    {
        m_store->Save();
        VLAnalytics::AnalyticsSaveData::Set(nullptr);
        // Both are released before Open runs. Its assignment would otherwise construct the new
        // Preferences while the old one still had the same file.
        m_store.reset();
        m_prefs.reset();
        Open();
    }
    VLCore::SaveDataManager& Store() { return *m_store; }

    // Declared first and so destroyed last: the folder outlives the preferences and the store that
    // work in it.
    testing_support::TempFolder m_dir{"dartline-analytics"};
    std::unique_ptr<engine::Preferences> m_prefs;
    std::unique_ptr<VLCore::SaveDataManager> m_store;
    std::vector<std::string> m_problems;
    int m_log = 0;
};

// A named-event provider that writes down what reaches it, as "Operation:name".
class RecordingProvider : public VLAnalytics::Provider
{
public:
    explicit RecordingProvider(std::vector<std::string>& calls, std::string name = "Recording")
        : Provider(std::move(name)), m_calls(calls)
    {
    }
    void StartSession() override { m_calls.push_back(m_providerName + ".StartSession"); }
    void FlushSession() override { m_calls.push_back(m_providerName + ".FlushSession"); }
    // Phase, state and score are left out, so level 3, stage 0 gives "Progression:3/0" whether it
    // starts or completes.
    void SendProgressionEvent(int level, int stage, VLAnalytics::AnalyticsHandler::ProgressPhase,
                              VLAnalytics::AnalyticsHandler::ProgressState, int score) override
    {
        m_calls.push_back(m_providerName + ".Progression:" + std::to_string(level) + "/" + std::to_string(stage));
    }
    void LogAdEventInternal(const std::string& name) override { m_calls.push_back(m_providerName + ".Ad:" + name); }
    void LogEventInternal(const std::string& name, const VLCore::SaveTable* parameters) override
    {
        m_calls.push_back(m_providerName + ".Event:" + name);
        // Copied, because the caller's table may be gone when the test looks; nullopt keeps a call
        // without parameters apart from one with an empty table.
        lastParameters = parameters ? std::optional<VLCore::SaveTable>(*parameters) : std::nullopt;
    }
    void LogErrorEventInternal(const std::string& name, const std::string&) override
    {
        m_calls.push_back(m_providerName + ".Error:" + name);
    }
    void StartTimedEventInternal(const std::string& name, const VLCore::SaveTable*) override
    {
        m_calls.push_back(m_providerName + ".StartTimed:" + name);
    }
    void StopTimedEventInternal(const std::string& name) override { m_calls.push_back(m_providerName + ".StopTimed:" + name); }

    std::optional<VLCore::SaveTable> lastParameters;

private:
    std::vector<std::string>& m_calls;
};

// A record provider that keeps the tables it receives (and notes flushes as empty tables named "FLUSH").
class RecordingBaseProvider : public VLAnalytics::BaseProvider
{
public:
    explicit RecordingBaseProvider(std::vector<VLCore::SaveTable>& received) : m_received(received) {}
    void LogEventInternal(VLAnalytics::BaseSchema& schema) override { m_received.push_back(schema.GetDataHastable()); }
    // Flushes share the list with the records, so a test can see which records came before which
    // flush.
    void FlushSession() override { m_received.push_back(VLCore::SaveTable{{"FLUSH", true}}); }

private:
    std::vector<VLCore::SaveTable>& m_received;
};

// The same store, with the loopback peers reset for the test and a client of its own that trusts them.
class AnalyticsPeersFixture : public AnalyticsFixture
{
protected:
    void SetUp() override
    {
        AnalyticsFixture::SetUp();
        DARTLINE_SKIP_WITHOUT_PEERS(peers);
        peers.Reset();
        http.SetCertificateAuthorityFile(peers.CaFile());
    }
    // Runs the client until no request is left, for at most 30 seconds. A failed ASSERT returns
    // from Settle only: the calling test goes on, with the failure recorded.
    void Settle() { ASSERT_TRUE(http.RunUntilIdle(std::chrono::seconds(30))); }

    testing_support::LoopbackPeers& peers = testing_support::LoopbackPeers::Shared();
    engine::net::HttpClient http;
};

// Gives "<absent>" both for a missing key and for a value that is not a string, so a number under
// the key also reads as absent.
inline std::string TextOf(const VLCore::SaveTable& table, const std::string& key)
{
    const VLCore::SaveValue* value = table.Find(key);
    return value && value->Is<std::string>() ? value->Get<std::string>() : std::string("<absent>");
}
} // namespace analytics_test
