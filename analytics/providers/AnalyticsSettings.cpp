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

[[noreturn]] void Refuse(const std::string& name, const std::string& what)
{
    throw std::runtime_error("analytics setting \"" + name + "\" " + what);
}

// A named part of the settings: `path` says where it sits ("analytics.eventStream").
struct Section
{
    const nlohmann::json& value;
    std::string path;

    std::string Name(const char* key) const { return path.empty() ? std::string(key) : path + "." + key; }

    // The value at `key`, or null when it is absent; a value `fits` refuses is an error naming
    // the setting, with what it is when `sayWhat` (a section given as a text, say).
    template <typename Fits>
    const nlohmann::json* Find(const char* key, Fits fits, const std::string& mustBe, bool sayWhat = false) const
    {
        if (!value.contains(key)) return nullptr;
        const auto& v = value.at(key);
        if (!fits(v)) Refuse(Name(key), sayWhat ? mustBe + ", not " + v.type_name() : mustBe);
        return &v;
    }

    // The sub-section `key`, an empty one when absent; anything but an object is refused, as
    // a section the game ignored would leave a service silently off.
    Section Child(const char* key) const
    {
        static const nlohmann::json EMPTY = nlohmann::json::object();
        const auto* child = Find(key, [](const nlohmann::json& v) { return v.is_object(); },
                                 "must be a section ({ ... })", true);
        return {child ? *child : EMPTY, Name(key)};
    }
    std::string Text(const char* key, const std::string& fallback) const
    {
        const auto* v = Find(key, [](const nlohmann::json& j) { return j.is_string(); }, "must be a text");
        return v ? v->get<std::string>() : fallback;
    }
    bool Flag(const char* key) const
    {
        const auto* v = Find(key, [](const nlohmann::json& j) { return j.is_boolean(); }, "must be true or false");
        return v && v->get<bool>();
    }
};

// The host of an "http://host[:port]/..." address, without brackets.
std::string HostOf(const std::string& url, size_t schemeLength)
{
    std::string rest = url.substr(schemeLength);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

bool IsLoopback(const std::string& host)
{
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8 written as four numbers: "127.0.0.1.example.com" is a name like any other.
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 1;
    size_t digits = 0;
    for (char c : host)
    {
        if (c == '.')
        {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        }
        else if (c >= '0' && c <= '9' && digits < 3)
            ++digits;
        else
            return false;
    }
    return parts == 4 && digits > 0;
}

// Endpoints carry tokens and player data: only TLS, except a loopback test peer the settings
// explicitly allow plain HTTP for. Empty means the service is off.
void CheckEndpoint(const std::string& name, const std::string& url, bool allowPlainHttp, bool& plainUsed)
{
    if (url.empty() || url.rfind("https://", 0) == 0) return;
    if (url.rfind("http://", 0) == 0 && IsLoopback(HostOf(url, 7)))
    {
        if (allowPlainHttp)
        {
            plainUsed = true;
            return;
        }
        Refuse(name, "is plain http://; use https:// (a loopback test peer may use http:// only with "
                     "\"allowPlainHttp\": true)");
    }
    Refuse(name, "must be an https:// address");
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
    if (!document.is_object()) Refuse("(the whole file)", "must be an object");
    const Section analytics = Section{document, ""}.Child("analytics");
    const Section stream = analytics.Child("eventStream");
    s.m_streamEndpoint = stream.Text("endpoint", s.m_streamEndpoint);
    s.m_streamName = stream.Text("streamName", s.m_streamName);
    s.m_streamRegion = stream.Text("region", s.m_streamRegion);
    const Section identity = analytics.Child("identityPool");
    s.m_identityEndpoint = identity.Text("endpoint", s.m_identityEndpoint);
    s.m_identityPoolId = identity.Text("poolId", s.m_identityPoolId);
    s.m_identityRegion = identity.Text("region", s.m_identityRegion);
    s.m_suspendEndpoint = analytics.Text("suspendEndpoint", s.m_suspendEndpoint);
    const Section ga = analytics.Child("gameAnalytics");
    s.m_gameAnalyticsEndpoint = ga.Text("endpoint", s.m_gameAnalyticsEndpoint);
    s.m_gameKey = ga.Text("gameKey", s.m_gameKey);
    s.m_designEventId = ga.Text("designEventId", s.m_designEventId);
    const Section app = analytics.Child("appEvents");
    s.m_appEventsEndpoint = app.Text("endpoint", s.m_appEventsEndpoint);
    s.m_appId = app.Text("appId", s.m_appId);
    s.m_caFile = analytics.Text("certificateAuthorityFile", "");

    bool allowPlainHttp = analytics.Flag("allowPlainHttp");
    bool plainUsed = false;
    CheckEndpoint(stream.Name("endpoint"), s.m_streamEndpoint, allowPlainHttp, plainUsed);
    CheckEndpoint(identity.Name("endpoint"), s.m_identityEndpoint, allowPlainHttp, plainUsed);
    CheckEndpoint(analytics.Name("suspendEndpoint"), s.m_suspendEndpoint, allowPlainHttp, plainUsed);
    CheckEndpoint(ga.Name("endpoint"), s.m_gameAnalyticsEndpoint, allowPlainHttp, plainUsed);
    CheckEndpoint(app.Name("endpoint"), s.m_appEventsEndpoint, allowPlainHttp, plainUsed);
    if (plainUsed)
        engine::Log::Warning("analytics: \"allowPlainHttp\" is on: loopback endpoints are reached over plain "
                             "http://, without TLS; this is for local test peers only");

    // A secret in the shared settings file would end up committed: refuse to use it.
    if (ga.value.contains("secretKey") || app.value.contains("clientToken"))
        engine::Log::Warning("analytics: secrets in the settings file are ignored; set them in the environment or in " +
                             std::string(LOCAL_SECRETS_FILE));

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
    if (!secrets.is_object()) secrets = nlohmann::json::object();
    const Section secretSection{secrets, LOCAL_SECRETS_FILE};
    if (s.m_gameSecretKey.empty()) s.m_gameSecretKey = secretSection.Text("gameAnalyticsSecretKey", "");
    s.m_appClientToken = FromEnvironment(ENV_APP_CLIENT_TOKEN);
    if (s.m_appClientToken.empty()) s.m_appClientToken = secretSection.Text("appClientToken", "");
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
