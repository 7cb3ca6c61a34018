/*
 * Sends analytics records to the registered providers, either at once or after holding them open.
 * LogEvent passes one record along the provider list, and closing, flushing and the session events
 * all go through it. Open records wait in a list by class or a map by integer key until they are
 * closed or flushed. Providers have to be registered before records are logged, since a record
 * sent while the list is empty reaches nobody.
 */
#include "analytics/AnalyticsManager.h"

#include "analytics/SessionSchema.h"
#include "analytics/providers/FirehoseProvider.h"

#include <algorithm>

namespace VLAnalytics
{
AnalyticsManager::AnalyticsManager() = default;
AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::Initialize(const std::optional<std::string>& userId)
{
    (void)userId;
    RegisterProvider(std::make_unique<FirehoseProvider>());
}

void AnalyticsManager::RegisterProvider(std::unique_ptr<BaseProvider> provider)
{
    if (provider) m_providersList.push_back(std::move(provider));
}

void AnalyticsManager::LogEvent(BaseSchema& schema)
{
    for (auto& provider : m_providersList) provider->LogEventInternal(schema);
}

std::vector<AnalyticsManager::ClassEntry>::iterator AnalyticsManager::FindClass(std::type_index type)
{
    return std::find_if(m_openSchemas.begin(), m_openSchemas.end(), [&](const auto& e) { return e.first == type; });
}

std::vector<AnalyticsManager::ClassEntry>::const_iterator AnalyticsManager::FindClass(std::type_index type) const
{
    return std::find_if(m_openSchemas.begin(), m_openSchemas.end(), [&](const auto& e) { return e.first == type; });
}

void AnalyticsManager::AddOpenEvent(std::shared_ptr<OpenSchema> openSchema)
{
    OpenSchema::NewJointKey();
    if (!openSchema) return;
    const OpenSchema& schema = *openSchema;
    std::type_index type = typeid(schema);
    // typeid on the dereferenced record gives its most derived class, which is what the template
    // getters look up with typeid(T). A second record of a class already open is dropped here.
    if (FindClass(type) == m_openSchemas.end()) m_openSchemas.emplace_back(type, std::move(openSchema));
}

int AnalyticsManager::AddOpenEventWithKey(std::shared_ptr<OpenSchema> openSchema)
{
    OpenSchema::NewJointKey();
    // GetOpenOrJoinEventWithKey stores under whatever key its caller names, so the next counter
    // value may already be in use.
    if (!openSchema || m_openKeySchemas.count(m_openSchemaKeyIndex)) return -1;
    int key = m_openSchemaKeyIndex++;
    m_openKeySchemas[key] = std::move(openSchema);
    return key;
}

void AnalyticsManager::CloseAnyOpenEvents()
{
    // Taken out first, so records opened while these are sent wait for the next flush.
    auto byClass = std::move(m_openSchemas);
    m_openSchemas.clear();
    for (auto& [type, schema] : byClass) LogEvent(*schema);
    auto byKey = std::move(m_openKeySchemas);
    m_openKeySchemas.clear();
    for (auto& [key, schema] : byKey) LogEvent(*schema);
}

void AnalyticsManager::FlushSession()
{
    CloseAnyOpenEvents();
    for (auto& provider : m_providersList) provider->FlushSession();
}

void AnalyticsManager::AppSuspendHasBegun(bool suspend)
{
    for (auto& provider : m_providersList) provider->AppSuspendHasBegun(suspend);
}

void AnalyticsManager::DoOnPause(bool paused)
{
    if (paused)
    {
        // The end record goes out before the open records, and the provider flush comes last so
        // that it covers both.
        SessionEndEvent();
        CloseAnyOpenEvents();
        for (auto& provider : m_providersList) provider->FlushSession();
    }
    else
    {
        SessionStartEvent();
    }
}

void AnalyticsManager::SessionStartEvent()
{
    SessionSchema schema(SessionSchema::SessionState::STARTED);
    LogEvent(schema);
}

void AnalyticsManager::SessionEndEvent()
{
    SessionSchema schema(SessionSchema::SessionState::ENDED);
    LogEvent(schema);
}
} // namespace VLAnalytics
