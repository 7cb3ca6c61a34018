/*
 * Collects analytics records in a memory cache and flushes them to the event stream, the suspend
 * endpoint or local storage. LogEventInternal adds a record and triggers FlushCache once the cache
 * is large enough, unless suspending has begun. FlushCache picks the route: the stream when it is
 * reachable and its shards are known, the suspend endpoint while suspending, otherwise local
 * storage. Records that fail to be delivered are parked in local storage, and return through
 * SendSavedEvents at a later flush that can use the stream.
 */
#include "analytics/providers/FirehoseProvider.h"

#include "analytics/BaseSchema.h"
#include "core/save/JsonSerializer.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"

namespace VLAnalytics
{
FirehoseProvider::FirehoseProvider() : FirehoseProvider(AnalyticsSettings::Current(), engine::net::HttpClient::Shared())
{
}

FirehoseProvider::FirehoseProvider(const AnalyticsSettings& settings, engine::net::HttpClient& http)
    : m_settings(settings), m_http(http), m_shardChooser(std::random_device{}())
{
    m_localStorage.Initialise(this);
    if (m_settings.HasEventStream())
    {
        m_credentials = std::make_unique<IdentityPoolClient>(m_http, m_settings.IdentityEndpoint(),
                                                             m_settings.IdentityPoolId());
        m_client = std::make_unique<EventStreamClient>(m_http, *m_credentials, m_settings.StreamEndpoint(),
                                                       m_settings.StreamRegion());
        DescribeStream();
    }
    else
    {
        engine::Log::Info("analytics: the event stream is not configured; records are kept offline");
    }
    if (!m_settings.SuspendEndpoint().empty())
        m_suspendClient = std::make_unique<SuspendEndpointClient>(m_http, m_settings.SuspendEndpoint());
}

void FirehoseProvider::DescribeStream()
{
    if (!m_client || m_describing) return;
    // Set before the request, so that a callback running before DescribeStream returns can still
    // clear it. While it is set, further flushes do not start a second description.
    m_describing = true;
    m_client->DescribeStream(GetStreamName(), m_guard.Wrap([this](const std::optional<std::vector<std::string>>& keys,
                                                                  const std::string& error) {
        m_describing = false;
        // Only a non-empty list is stored; PutRecordBatch relies on that when it picks a shard.
        if (keys && !keys->empty())
            m_partitionKeyHashes = *keys;
        else
            engine::Log::Warning("analytics: the event stream cannot be used yet: " +
                                 (error.empty() ? std::string("it has no shards") : error));
    }));
}

void FirehoseProvider::LogEventInternal(BaseSchema& baseSchema)
{
    CacheEvent(baseSchema);
    if (!m_suspendHasBegun) TryFlushCacheOnNewEvents();
}

void FirehoseProvider::CacheEvent(BaseSchema& schema) { m_eventCache.push_back(schema.GetDataHastable()); }

void FirehoseProvider::TryFlushCacheOnNewEvents()
{
    if (int(m_eventCache.size()) >= PROTO_MAX_CACHE_ENTRY_COUNT) FlushCache();
}

// Called by the local storage with the parked records, possibly from inside FlushCache. If they
// fill the cache, this starts a nested flush that sends and clears everything.
void FirehoseProvider::SendSavedEvents(std::vector<VLCore::SaveTable> saved)
{
    for (auto& table : saved) m_eventCache.push_back(std::move(table));
    if (!m_suspendHasBegun) TryFlushCacheOnNewEvents();
}

void FirehoseProvider::FlushCache()
{
    bool reachable = engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
    bool streamUsable = reachable && !m_suspendHasBegun && GetHasPartitionKeyHashes();
    // A description that failed (say, offline at start) is asked again; this flush still parks.
    if (reachable && !m_suspendHasBegun && !GetHasPartitionKeyHashes()) DescribeStream();
    // Parked records join the cache now that they can go out.
    if (streamUsable && m_localStorage.NumPages() > 0) m_localStorage.HandleGameSettingsUpdated();
    // Checked only after the parked records were fetched, since they may be all there is to send,
    // or a nested flush may already have emptied the cache.
    if (m_eventCache.empty()) return;

    if (streamUsable)
        PutRecordBatch();
    else if (m_suspendHasBegun)
        SendEventsToHTTP();
    else
        m_localStorage.SaveEvents(m_eventCache);
    // The routes above read the cache without removing anything, so it is emptied here once for
    // all of them. Callbacks that may come later hold their own copies.
    m_eventCache.clear();
}

void FirehoseProvider::PutRecordBatch()
{
    if (!m_client || !GetHasPartitionKeyHashes())
    {
        Park(m_eventCache, "the event stream is not usable");
        return;
    }
    // The range includes both ends: 4 keys give indexes 0 to 3. An empty list would make size() -
    // 1 wrap round to a huge number.
    std::uniform_int_distribution<size_t> pick(0, m_partitionKeyHashes->size() - 1);
    // Splits the cache into puts of limited size. If the limit were 3, 7 records would go as 0-2,
    // 3-5 and 6.
    for (size_t start = 0; start < m_eventCache.size(); start += MAX_RECORDS_PER_PUT)
    {
        size_t end = std::min(m_eventCache.size(), start + MAX_RECORDS_PER_PUT);
        auto tables = std::make_shared<std::vector<VLCore::SaveTable>>();
        std::vector<EventStreamClient::Record> records;
        for (size_t i = start; i < end; ++i)
        {
            auto text = VLCore::JsonSerializer::JsonEncode(m_eventCache[i]);
            if (!text)
            {
                engine::Log::Warning("analytics: a record that cannot be written as JSON was left out");
                continue;
            }
            // Tables and records grow together, and a record that was left out is in neither, so a
            // failed index from the put finds its table.
            tables->push_back(m_eventCache[i]);
            // All records share one partition key, so the explicit hash key decides the shard. A
            // shard's ending hash key lies within its own range, so a random pick spreads the
            // records over the shards.
            records.push_back({*text + "\n", PARTITION_KEY, (*m_partitionKeyHashes)[pick(m_shardChooser)]});
        }
        if (records.empty()) continue;
        m_client->PutRecords(GetStreamName(), records, m_guard.Wrap([this, tables](const EventStreamClient::PutResult& result) {
            if (result.failedIndexes.empty()) return;
            std::vector<VLCore::SaveTable> failed;
            for (size_t index : result.failedIndexes)
                if (index < tables->size()) failed.push_back((*tables)[index]);
            Park(failed, result.answered ? "the stream refused " + std::to_string(failed.size()) + " of " +
                                               std::to_string(tables->size()) + " records"
                                         : result.error);
        }));
    }
}

void FirehoseProvider::SendEventsToHTTP()
{
    if (!m_suspendClient)
    {
        Park(m_eventCache, "no suspend endpoint is configured");
        return;
    }
    std::string text;
    // Keeps only the tables whose text goes into the post, so a failed delivery parks just those.
    auto tables = std::make_shared<std::vector<VLCore::SaveTable>>();
    for (const auto& table : m_eventCache)
    {
        if (auto encoded = VLCore::JsonSerializer::JsonEncode(table))
        {
            text += *encoded;
            tables->push_back(table);
        }
    }
    if (tables->empty()) return;
    m_suspendClient->Post(text, m_guard.Wrap([this, tables](bool delivered) {
        if (!delivered) Park(*tables, "the suspend endpoint did not take them");
    }));
}

// Keeps undelivered records for a later flush. It writes straight to local storage rather than to
// the cache, which FlushCache clears after its route has run.
void FirehoseProvider::Park(const std::vector<VLCore::SaveTable>& tables, const std::string& why)
{
    if (tables.empty()) return;
    engine::Log::Warning("analytics: " + std::to_string(tables.size()) + " records kept offline: " + why);
    m_localStorage.SaveEvents(tables);
}
} // namespace VLAnalytics
