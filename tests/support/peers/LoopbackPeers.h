#pragma once
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace testing_support
{
// The loopback stand-ins for the outside analytics services (peers.js beside this file),
// run as one child process for the whole test program and started on first use. Every
// service listens on 127.0.0.1 over TLS with a certificate authority made for the run.
class LoopbackPeers
{
public:
    // Values the peers expect; the tests configure the game's clients with the same ones.
    static constexpr const char* POOL_ID = "us-west-2:0b6b6c1e-8f57-4f43-9d8e-2f1f3a8c4d21";
    static constexpr const char* REGION = "us-west-2";
    static constexpr const char* STREAM = "velorn-prototype-datastream";
    static constexpr const char* GA_KEY = "5c6bcb5402204249437fb5a7a80a4959";
    static constexpr const char* GA_SECRET = "16813a12f718bc5c620f56944e1abc3ea13ccbac";
    static constexpr const char* APP_ID = "100000000000001";
    static constexpr const char* APP_TOKEN = "loopbackclienttoken";
    static constexpr const char* SUSPEND_PATH = "/velorn-prototype-events";

    // Throws std::runtime_error saying why the peers could not start. On a machine without
    // Node.js it gives an instance that is not Available(): tests then skip (see below).
    static LoopbackPeers& Shared();
    ~LoopbackPeers();

    bool Available() const { return m_unavailable.empty(); }
    const std::string& WhyUnavailable() const { return m_unavailable; }

    const std::string& IdentityUrl() const { return m_identity; }
    const std::string& StreamUrl() const { return m_stream; }
    const std::string& GameAnalyticsUrl() const { return m_ga; }
    const std::string& AppEventsUrl() const { return m_appEvents; }
    std::string SuspendUrl() const { return m_suspend + SUSPEND_PATH; }
    const std::filesystem::path& CaFile() const { return m_ca; }

    // The "analytics" settings document pointing every service at these peers (no secrets).
    nlohmann::json SettingsJson() const;
    // Writes that document as FILE and the two secrets into local-secrets.json beside it, as a
    // game run with --settings FILE reads them.
    void WriteSettingsFile(const std::filesystem::path& file) const;

    // What each peer received: {"identity": [...], "stream": [...], "ga": [...], "appEvents": [...], "suspend": [...]}.
    nlohmann::json Received();
    // Everything on the stream, read back from the stream server: {"shards": [...], "records": [...]}.
    nlohmann::json Stream();
    // Switches of the peers (see peers.js: failDescribe, rejectPuts, failRecordIndexes, ...).
    void SetBehaviour(const nlohmann::json& switches);
    // Forgets what was received and restores the default behaviour (the stream keeps its records).
    void Reset();
    // Makes every credential issued so far expired for the stream.
    void ExpireCredentials();

private:
    LoopbackPeers();
    nlohmann::json Control(const std::string& method, const std::string& path, const std::string& body = "");

    std::string m_unavailable;
    int m_pid = -1;
    int m_stdin = -1;
    std::filesystem::path m_dir;
    std::filesystem::path m_ca;
    std::string m_identity, m_stream, m_ga, m_appEvents, m_suspend, m_control;
    engine::net::HttpClient m_http;
};
} // namespace testing_support

// Skips the running test, saying why, when the peers cannot run because Node.js is missing.
// Any other trouble starting them is a failure, never a skip.
#define DARTLINE_SKIP_WITHOUT_PEERS(peers)                                                                             \
    if (!(peers).Available()) GTEST_SKIP() << (peers).WhyUnavailable()
