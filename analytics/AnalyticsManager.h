#pragma once
#include "analytics/BaseProvider.h"
#include "analytics/BaseSchema.h"
#include "analytics/OpenSchema.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace VLAnalytics
{
// Structured records: closed ones go to every provider at once; open ones are kept (by class
// or under a key), may be updated, and go out when they are closed or the session flushes.
class AnalyticsManager
{
public:
    AnalyticsManager();
    ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    // Registers the cloud event-stream provider. The user id is not used.
    void Initialize(const std::optional<std::string>& userId);
    void RegisterProvider(std::unique_ptr<BaseProvider> provider);

    // Sends a closed record to each provider, in list order.
    void LogEvent(BaseSchema& schema);
    void AddInstantEvent(BaseSchema& schema) { LogEvent(schema); }

    // Opens a record under its class (a class already open keeps its record). Either way the
    // class-wide joint key is renewed.
    void AddOpenEvent(std::shared_ptr<OpenSchema> openSchema);
    // Opens a record under the next key and returns it, or -1 when that key is taken.
    int AddOpenEventWithKey(std::shared_ptr<OpenSchema> openSchema);

    template <typename T> std::shared_ptr<T> GetOpenEvent() const;
    template <typename T> std::shared_ptr<T> GetOpenEventWithKey(int key) const;
    template <typename T> std::shared_ptr<T> GetOpenOrJoinEvent();
    template <typename T> std::shared_ptr<T> GetOpenOrJoinEventWithKey(int key);
    template <typename T> void CloseOpenEvent();
    template <typename T> void CloseOpenEventWithKey(int key);

    // Sends every open record, by class then by key, and forgets them.
    void CloseAnyOpenEvents();
    void FlushSession();
    void DoOnQuit() { FlushSession(); }
    void AppSuspendHasBegun(bool suspend);
    void DoOnPause(bool paused);
    void SessionStartEvent();
    void SessionEndEvent();

    const std::vector<std::unique_ptr<BaseProvider>>& Providers() const { return m_providersList; }

private:
    using ClassEntry = std::pair<std::type_index, std::shared_ptr<OpenSchema>>;
    std::vector<ClassEntry>::iterator FindClass(std::type_index type);
    std::vector<ClassEntry>::const_iterator FindClass(std::type_index type) const;

    std::vector<std::unique_ptr<BaseProvider>> m_providersList;
    std::vector<ClassEntry> m_openSchemas; // one open record per class, in opening order
    std::map<int, std::shared_ptr<OpenSchema>> m_openKeySchemas;
    int32_t m_openSchemaKeyIndex = 0;
};

template <typename T> std::shared_ptr<T> AnalyticsManager::GetOpenEvent() const
{
    auto it = FindClass(typeid(T));
    return it == m_openSchemas.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
}

template <typename T> std::shared_ptr<T> AnalyticsManager::GetOpenEventWithKey(int key) const
{
    auto it = m_openKeySchemas.find(key);
    return it == m_openKeySchemas.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
}

template <typename T> std::shared_ptr<T> AnalyticsManager::GetOpenOrJoinEvent()
{
    if (auto open = GetOpenEvent<T>()) return open;
    auto made = std::make_shared<T>();
    m_openSchemas.emplace_back(typeid(T), made);
    return made;
}

template <typename T> std::shared_ptr<T> AnalyticsManager::GetOpenOrJoinEventWithKey(int key)
{
    auto it = m_openKeySchemas.find(key);
    if (it != m_openKeySchemas.end())
    {
        if (auto open = std::dynamic_pointer_cast<T>(it->second)) return open;
        // A record of another class held this key: send it rather than lose it.
        std::shared_ptr<OpenSchema> displaced = std::move(it->second);
        m_openKeySchemas.erase(it);
        LogEvent(*displaced);
    }
    auto made = std::make_shared<T>();
    m_openKeySchemas[key] = made;
    return made;
}

template <typename T> void AnalyticsManager::CloseOpenEvent()
{
    auto it = FindClass(typeid(T));
    if (it == m_openSchemas.end()) return;
    std::shared_ptr<OpenSchema> closing = std::move(it->second);
    m_openSchemas.erase(it);
    LogEvent(*closing);
}

template <typename T> void AnalyticsManager::CloseOpenEventWithKey(int key)
{
    auto it = m_openKeySchemas.find(key);
    if (it == m_openKeySchemas.end() || !std::dynamic_pointer_cast<T>(it->second)) return;
    std::shared_ptr<OpenSchema> closing = std::move(it->second);
    m_openKeySchemas.erase(it);
    LogEvent(*closing);
}
} // namespace VLAnalytics
