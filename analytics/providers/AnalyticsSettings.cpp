/*
 * Reads the analytics settings from JSON and keeps one process-wide copy. Load parses the file and
 * passes the document to FromJson, which fills the fields section by section and then takes the
 * two secrets from the environment or the secrets file. Current loads the default file on first
 * use, while SetCurrent replaces the copy and configures the shared HTTP client. Both work on the
 * one slot held by CurrentSlot. The Has... checks then tell whether a service has what it needs to
 * be switched on.
 */
#include "analytics/providers/AnalyticsSettings.h"

#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/net/HttpClient.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace VLAnalytics
{
namespace
{
// The function-local static is built on first call, so the slot is ready however early the
// settings are asked for.
std::unique_ptr<AnalyticsSettings>& CurrentSlot()
{
    static std::unique_ptr<AnalyticsSettings> current;
    return current;
}

// A missing key, or a section that is not an object, gives the fallback; a key that is present
// with any other type than text, null included, throws. So a missing "region" keeps "us-west-2",
// while "region": 5 is an error.
std::string Text(const nlohmann::json& section, const char* key, const std::string& fallback)
{
    if (!section.is_object() || !section.contains(key)) return fallback;
    const auto& value = section.at(key);
    if (!value.is_string()) throw std::runtime_error(std::string("analytics setting \"") + key + "\" must be a text");
    return value.get<std::string>();
}

// Returns a reference into parent, which must therefore outlive it. EMPTY is static for the same
// reason: it is handed out by reference when the key is missing, which lets nested lookups go on
// without checks.
const nlohmann::json& Section(const nlohmann::json& parent, const char* key)
{
    static const nlohmann::json EMPTY = nlohmann::json::object();
    if (!parent.is_object() || !parent.contains(key)) return EMPTY;
    return parent.at(key);
}

std::string FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, which std::string must not be built from. Unset and
    // empty variables thus look the same to FromJson, and both fall back to the secrets file.
    return value ? std::string(value) : std::string();
}
} // namespace

std::filesystem::path AnalyticsSettings::DefaultFile() { return engine::Application::ContentPath() / "settings.json"; }

AnalyticsSettings AnalyticsSettings::Load(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the settings file " + file.string());
    nlohmann::json document;
    try
    {
        document = nlohmann::json::parse(in);
    }
    catch (const nlohmann::json::exception& e)
    {
        throw std::runtime_error("the settings file " + file.string() + " is not valid JSON: " + e.what());
    }
    // Text's messages name only the key, so the file is put in front here. The secrets file is
    // looked for in the same folder: content/settings.json goes with content/local-secrets.json.
    try
    {
        return FromJson(document, file.parent_path() / LOCAL_SECRETS_FILE);
    }
    catch (const std::runtime_error& e)
    {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

AnalyticsSettings AnalyticsSettings::FromJson(const nlohmann::json& document, const std::filesystem::path& secretsFile)
{
    AnalyticsSettings s;
    const auto& analytics = Section(document, "analytics");
    const auto& stream = Section(analytics, "eventStream");
    // Each field is passed as its own fallback, so the defaults in the class declaration hold for
    // keys the document leaves out.
    s.m_streamEndpoint = Text(stream, "endpoint", s.m_streamEndpoint);
    s.m_streamName = Text(stream, "streamName", s.m_streamName);
    s.m_streamRegion = Text(stream, "region", s.m_streamRegion);
    const auto& identity = Section(analytics, "identityPool");
    s.m_identityEndpoint = Text(identity, "endpoint", s.m_identityEndpoint);
    s.m_identityPoolId = Text(identity, "poolId", s.m_identityPoolId);
    s.m_identityRegion = Text(identity, "region", s.m_identityRegion);
    s.m_suspendEndpoint = Text(analytics, "suspendEndpoint", s.m_suspendEndpoint);
    const auto& ga = Section(analytics, "gameAnalytics");
    s.m_gameAnalyticsEndpoint = Text(ga, "endpoint", s.m_gameAnalyticsEndpoint);
    s.m_gameKey = Text(ga, "gameKey", s.m_gameKey);
    s.m_designEventId = Text(ga, "designEventId", s.m_designEventId);
    const auto& app = Section(analytics, "appEvents");
    s.m_appEventsEndpoint = Text(app, "endpoint", s.m_appEventsEndpoint);
    s.m_appId = Text(app, "appId", s.m_appId);
    s.m_caFile = Text(analytics, "certificateAuthorityFile", "");

    // A secret in the shared settings file would end up committed: refuse to use it.
    if (ga.contains("secretKey") || app.contains("clientToken"))
        engine::Log::Warning("analytics: secrets in the settings file are ignored; set them in the environment or in " +
                             std::string(LOCAL_SECRETS_FILE));

    // Starts as an empty object so that a missing or unreadable secrets file yields empty secrets,
    // which keep the services that need them off, rather than an error.
    nlohmann::json secrets = nlohmann::json::object();
    if (!secretsFile.empty() && std::filesystem::exists(secretsFile))
    {
        std::ifstream in(secretsFile);
        try
        {
            secrets = nlohmann::json::parse(in);
        }
        catch (const nlohmann::json::exception&)
        {
            // The message of a parse error may quote the file's text: say only which file.
            engine::Log::Error("analytics: " + secretsFile.string() + " is not valid JSON; its secrets are not used");
            secrets = nlohmann::json::object();
        }
    }
    s.m_gameSecretKey = FromEnvironment(ENV_GA_SECRET_KEY);
    if (s.m_gameSecretKey.empty()) s.m_gameSecretKey = Text(secrets, "gameAnalyticsSecretKey", "");
    s.m_appClientToken = FromEnvironment(ENV_APP_CLIENT_TOKEN);
    if (s.m_appClientToken.empty()) s.m_appClientToken = Text(secrets, "appClientToken", "");
    return s;
}

const AnalyticsSettings& AnalyticsSettings::Current()
{
    // A reference to the slot itself, so the object SetCurrent stores there is the one returned
    // below.
    auto& current = CurrentSlot();
    if (!current)
    {
        try
        {
            SetCurrent(Load(DefaultFile()));
        }
        catch (const std::exception& e)
        {
            engine::Log::Error(std::string("analytics: ") + e.what() + "; the analytics services stay off");
            // Storing empty settings fills the slot, so the failed load is neither repeated nor
            // logged again on later calls. With the endpoints empty, all three Has... checks are
            // false.
            current = std::make_unique<AnalyticsSettings>();
        }
    }
    return *current;
}

// The previous object is destroyed here, so a reference obtained from Current must not be used
// after this call.
void AnalyticsSettings::SetCurrent(AnalyticsSettings settings)
{
    // Must come before the move below, which empties the settings. An empty path leaves the HTTP
    // client as it was.
    if (!settings.m_caFile.empty()) engine::net::HttpClient::Shared().SetCertificateAuthorityFile(settings.m_caFile);
    CurrentSlot() = std::make_unique<AnalyticsSettings>(std::move(settings));
}

bool AnalyticsSettings::HasEventStream() const
{
    return !m_streamEndpoint.empty() && !m_streamName.empty() && !m_identityEndpoint.empty() &&
           !m_identityPoolId.empty();
}

bool AnalyticsSettings::HasGameAnalytics() const
{
    return !m_gameAnalyticsEndpoint.empty() && !m_gameKey.empty() && !m_gameSecretKey.empty();
}

bool AnalyticsSettings::HasAppEvents() const
{
    return !m_appEventsEndpoint.empty() && !m_appId.empty() && !m_appClientToken.empty();
}
} // namespace VLAnalytics
