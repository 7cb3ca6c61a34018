#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace VLAnalytics
{
// Where the analytics services are and how the game identifies itself to them: the
// "analytics" section of content/settings.json (or of the file given with --settings).
// The two secrets never live in that file: they come from the environment
// (DARTLINE_GA_SECRET_KEY, DARTLINE_APP_CLIENT_TOKEN) or from an untracked
// local-secrets.json beside the settings file. Secrets are never logged.
// A section or field of the wrong type, and an endpoint that is not https://, is an error naming
// it; a loopback http:// endpoint is accepted only with "allowPlainHttp": true in the "analytics"
// section (for local test peers), with a warning each time the settings are read.
class AnalyticsSettings
{
public:
    static constexpr const char* ENV_GA_SECRET_KEY = "DARTLINE_GA_SECRET_KEY";
    static constexpr const char* ENV_APP_CLIENT_TOKEN = "DARTLINE_APP_CLIENT_TOKEN";
    static constexpr const char* LOCAL_SECRETS_FILE = "local-secrets.json";

    AnalyticsSettings() = default;

    // Reads the file; a missing or malformed file is a std::runtime_error naming the file.
    static AnalyticsSettings Load(const std::filesystem::path& file);
    // The same from an already parsed document; secrets from the environment, else from
    // secretsFile (when it exists).
    static AnalyticsSettings FromJson(const nlohmann::json& document, const std::filesystem::path& secretsFile = {});
    // content/settings.json under the engine's content folder.
    static std::filesystem::path DefaultFile();

    // The process-wide settings the providers read. Until SetCurrent is called this is the
    // default file, loaded on first use (or empty settings, with one log line, if it cannot be read).
    static const AnalyticsSettings& Current();
    // Also points the shared HTTP client at the settings' certificate authority file, if any.
    static void SetCurrent(AnalyticsSettings settings);

    // Cloud event stream.
    const std::string& StreamEndpoint() const { return m_streamEndpoint; }
    const std::string& StreamName() const { return m_streamName; }
    const std::string& StreamRegion() const { return m_streamRegion; }
    // Identity pool (temporary credentials for the stream).
    const std::string& IdentityEndpoint() const { return m_identityEndpoint; }
    const std::string& IdentityPoolId() const { return m_identityPoolId; }
    const std::string& IdentityRegion() const { return m_identityRegion; }
    // Endpoint for the records flushed while the application suspends.
    const std::string& SuspendEndpoint() const { return m_suspendEndpoint; }
    // Game-analytics service.
    const std::string& GameAnalyticsEndpoint() const { return m_gameAnalyticsEndpoint; }
    const std::string& GameKey() const { return m_gameKey; }
    const std::string& GameSecretKey() const { return m_gameSecretKey; }
    const std::string& DesignEventId() const { return m_designEventId; }
    // Social-network app events.
    const std::string& AppEventsEndpoint() const { return m_appEventsEndpoint; }
    const std::string& AppId() const { return m_appId; }
    const std::string& AppClientToken() const { return m_appClientToken; }
    // PEM file of the authorities TLS peers are checked against; empty: the system's.
    const std::filesystem::path& CertificateAuthorityFile() const { return m_caFile; }

    bool HasEventStream() const;
    bool HasGameAnalytics() const;
    bool HasAppEvents() const;

private:
    std::string m_streamEndpoint;
    std::string m_streamName = "velorn-prototype-datastream";
    std::string m_streamRegion = "us-west-2";
    std::string m_identityEndpoint;
    std::string m_identityPoolId;
    std::string m_identityRegion = "us-west-2";
    std::string m_suspendEndpoint;
    std::string m_gameAnalyticsEndpoint;
    std::string m_gameKey;
    std::string m_gameSecretKey;
    std::string m_designEventId = "Ads:Event";
    std::string m_appEventsEndpoint;
    std::string m_appId;
    std::string m_appClientToken;
    std::filesystem::path m_caFile;
};
} // namespace VLAnalytics
