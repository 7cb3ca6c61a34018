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
// suspends it posts them to the suspend endpoint instead. Every flush first stores the cache as
// offline pages, then, whenever a service can be reached, sends the pages oldest first in
// batches of at most MAX_RECORDS_PER_BATCH, one request at a time. A page is forgotten only when
// the answer confirms its record arrived; whatever was not confirmed (a failed or lost answer,
// records the stream reported failed, a request still running when the game ends) stays stored
// and goes with a later flush. Delivery is therefore at least once: a record whose answer was
// lost after the service took it arrives again, byte for byte the same line.
class FirehoseProvider : public BaseProvider, public AnalyticProviderLocalStorage::IDelegate
{
public:
    static constexpr int PROTO_MAX_CACHE_ENTRY_COUNT = 20;
    static constexpr const char* PARTITION_KEY = "partitionKey";
    // Records in one request (the stream takes at most 500 in a put); more wait for its answer.
    static constexpr size_t MAX_RECORDS_PER_BATCH = 100;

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

    // Sends the stored pages if a service can be reached now and no request is running; each
    // confirmed batch sends the next.
    void SendBacklog();

    size_t CachedRecords() const { return m_eventCache.size(); }
    bool Sending() const { return m_sending; }
    AnalyticProviderLocalStorage& LocalStorage() { return m_localStorage; }
    bool SuspendHasBegun() const { return m_suspendHasBegun; }

private:
    enum class Route { None, Stream, SuspendEndpoint };
    Route CurrentRoute() const;
    void PutPages(std::vector<AnalyticProviderLocalStorage::Page> pages);
    void PostPages(std::vector<AnalyticProviderLocalStorage::Page> pages);
    // The answer of the running request: forget what it confirmed, then go on or stop.
    void Answered(const std::vector<uint64_t>& confirmed, size_t sent, const std::string& problem);

    AnalyticsSettings m_settings;
    engine::net::HttpClient& m_http;
    AnalyticProviderLocalStorage m_localStorage;
    std::vector<VLCore::SaveTable> m_eventCache;
    std::unique_ptr<IdentityPoolClient> m_credentials;
    std::unique_ptr<EventStreamClient> m_client;
    std::unique_ptr<SuspendEndpointClient> m_suspendClient;
    bool m_suspendHasBegun = false;
    bool m_describing = false;
    bool m_sending = false; // one request at a time keeps the pages going out oldest first
    std::optional<std::vector<std::string>> m_partitionKeyHashes;
    std::mt19937 m_shardChooser; // its own generator: the game's shared one stays deterministic
    engine::net::LifeGuard m_guard;
};
} // namespace VLAnalytics
