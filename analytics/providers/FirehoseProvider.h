#pragma once
#include "analytics/BaseProvider.h"
#include "analytics/providers/AnalyticProviderLocalStorage.h"
#include "analytics/providers/AnalyticsSettings.h"
#include "analytics/providers/EventStreamClient.h"
#include "analytics/providers/IdentityPoolClient.h"
#include "analytics/providers/SuspendEndpointClient.h"
#include "core/save/SaveTable.h"
#include "engine/net/LifeGuard.h"

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace VLAnalytics
{
// Batches structured records and puts them on the cloud event stream; while the application
// suspends it posts them to the suspend endpoint instead, and when it cannot send it parks them
// as offline pages, which go out again with the next flush that finds the stream usable.
// Records the stream did not store (a failed put, or failed entries in its answer) are parked,
// never dropped.
class FirehoseProvider : public BaseProvider, public AnalyticProviderLocalStorage::IDelegate
{
public:
    static constexpr int PROTO_MAX_CACHE_ENTRY_COUNT = 20;
    static constexpr const char* PARTITION_KEY = "partitionKey";
    // The stream takes at most this many records in one put.
    static constexpr size_t MAX_RECORDS_PER_PUT = 500;

    // From the current analytics settings, on the shared HTTP client.
    FirehoseProvider();
    FirehoseProvider(const AnalyticsSettings& settings, engine::net::HttpClient& http);

    void LogEventInternal(BaseSchema& baseSchema) override;
    void FlushSession() override { FlushCache(); }
    void AppSuspendHasBegun(bool suspend) override { m_suspendHasBegun = suspend; }
    void SendSavedEvents(std::vector<VLCore::SaveTable> saved) override;

    void DescribeStream();
    void FlushCache();
    void PutRecordBatch();
    void SendEventsToHTTP();
    void CacheEvent(BaseSchema& schema);
    void TryFlushCacheOnNewEvents();
    bool GetHasPartitionKeyHashes() const { return m_partitionKeyHashes.has_value() && !m_partitionKeyHashes->empty(); }
    const std::string& GetStreamName() const { return m_settings.StreamName(); }
    const std::string& GetCognitoIdentityPoolID() const { return m_settings.IdentityPoolId(); }
    const std::string& GetCognitoRegion() const { return m_settings.IdentityRegion(); }
    const std::string& GetAPIEndPoint() const { return m_settings.SuspendEndpoint(); }

    size_t CachedRecords() const { return m_eventCache.size(); }
    AnalyticProviderLocalStorage& LocalStorage() { return m_localStorage; }
    bool SuspendHasBegun() const { return m_suspendHasBegun; }

private:
    void Park(const std::vector<VLCore::SaveTable>& tables, const std::string& why);

    AnalyticsSettings m_settings;
    engine::net::HttpClient& m_http;
    AnalyticProviderLocalStorage m_localStorage;
    std::vector<VLCore::SaveTable> m_eventCache;
    std::unique_ptr<IdentityPoolClient> m_credentials;
    std::unique_ptr<EventStreamClient> m_client;
    std::unique_ptr<SuspendEndpointClient> m_suspendClient;
    bool m_suspendHasBegun = false;
    bool m_describing = false;
    std::optional<std::vector<std::string>> m_partitionKeyHashes;
    std::mt19937 m_shardChooser; // its own generator: the game's shared one stays deterministic
    engine::net::LifeGuard m_guard;
};
} // namespace VLAnalytics
