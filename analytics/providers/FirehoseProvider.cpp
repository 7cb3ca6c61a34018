/*
 * Records pass through three stages here: a memory cache, pages in the local store and a single
 * running request. FlushCache moves the cache into the store, and SendBacklog picks a route for
 * the oldest pages. The answer ends in Answered, which removes the confirmed pages and calls
 * SendBacklog again, so a backlog drains batch by batch until it is empty, no route is open or a
 * problem is reported. The stream route opens only once DescribeStream has delivered the shards'
 * hash keys.
 */
#include "analytics/providers/FirehoseProvider.h"

#include "analytics/BaseSchema.h"
#include "core/save/JsonSerializer.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"

#include <algorithm>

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
        // Made before the stream client, which takes a reference to it; the header declares the
        // two in the same order, so it is also destroyed after that client.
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
    // FlushCache may call this on every flush until the keys arrive, so a call while a description
    // is already running must do nothing.
    if (!m_client || m_describing) return;
    m_describing = true;
    m_client->DescribeStream(GetStreamName(), m_guard.Wrap([this](const std::optional<std::vector<std::string>>& keys,
                                                                  const std::string& error) {
        m_describing = false;
        // An answer without shards counts as a failure, because PutPages needs at least one key to
        // choose from.
        if (keys && !keys->empty())
        {
            m_partitionKeyHashes = *keys;
            // What earlier runs or an unreachable start left behind goes out now, not only
            // once the cache fills. (While suspending, the suspend flush has already tried.)
            if (CurrentRoute() == Route::Stream) SendBacklog();
        }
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
    // The 20th cached record triggers the flush. Records logged during a suspend can take the
    // cache past 20; the next one logged afterwards then flushes them all.
    if (int(m_eventCache.size()) >= PROTO_MAX_CACHE_ENTRY_COUNT) FlushCache();
}

void FirehoseProvider::SendSavedEvents(std::vector<VLCore::SaveTable> saved)
{
    // The pages themselves are sent: they stay stored until a service confirms them.
    (void)saved;
    SendBacklog();
}

FirehoseProvider::Route FirehoseProvider::CurrentRoute() const
{
    // A suspend does not fall back to the stream: without a suspend endpoint the pages stay stored
    // until a later flush finds a route.
    if (m_suspendHasBegun) return m_suspendClient ? Route::SuspendEndpoint : Route::None;
    bool reachable = engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
    return reachable && m_client && GetHasPartitionKeyHashes() ? Route::Stream : Route::None;
}

void FirehoseProvider::FlushCache()
{
    bool reachable = engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
    // A description that failed (say, offline at start) is asked again; its answer sends the pages.
    if (reachable && !m_suspendHasBegun && !GetHasPartitionKeyHashes()) DescribeStream();
    // Stored first, sent from the store: a record is never only in a request that may not finish.
    m_localStorage.SaveEvents(m_eventCache);
    m_eventCache.clear();
    SendBacklog();
}

void FirehoseProvider::SendBacklog()
{
    // Pages leave the store only when their answer arrives, so a second request started now would
    // pick up the same pages and send them twice.
    if (m_sending || m_localStorage.NumPages() == 0) return;
    switch (CurrentRoute())
    {
    case Route::Stream: PutRecordBatch(); break;
    case Route::SuspendEndpoint: SendEventsToHTTP(); break;
    case Route::None: break;
    }
}

void FirehoseProvider::PutRecordBatch() { PutPages(m_localStorage.Oldest(MAX_RECORDS_PER_BATCH)); }

void FirehoseProvider::SendEventsToHTTP() { PostPages(m_localStorage.Oldest(MAX_RECORDS_PER_BATCH)); }

void FirehoseProvider::PutPages(std::vector<AnalyticProviderLocalStorage::Page> pages)
{
    if (pages.empty() || !m_client || !GetHasPartitionKeyHashes()) return;
    // Both bounds are inclusive: 4 shards give 0 to 3. The check above keeps out an empty list,
    // for which size() - 1 would wrap round.
    std::uniform_int_distribution<size_t> pick(0, m_partitionKeyHashes->size() - 1);
    std::vector<EventStreamClient::Record> records;
    auto ids = std::make_shared<std::vector<uint64_t>>();
    for (const auto& page : pages)
    {
        // The partition key is the same for every record and would by itself put them all in one
        // shard; the explicit hash key overrides it and sends each record to a randomly picked
        // shard.
        records.push_back({page.text + "\n", PARTITION_KEY, (*m_partitionKeyHashes)[pick(m_shardChooser)]});
        ids->push_back(page.id);
    }
    // Set before the call, so that it cannot overwrite the reset in Answered, however early the
    // callback runs.
    m_sending = true;
    m_client->PutRecords(GetStreamName(), records, m_guard.Wrap([this, ids](const EventStreamClient::PutResult& result) {
        std::vector<uint64_t> confirmed;
        // Failed indexes are positions in this request, and ids holds the pages in the same order.
        // With ids 7, 8, 9 and failed index 1, pages 7 and 9 are confirmed and 8 stays stored.
        if (result.answered)
            for (size_t i = 0; i < ids->size(); ++i)
                if (std::find(result.failedIndexes.begin(), result.failedIndexes.end(), i) == result.failedIndexes.end())
                    confirmed.push_back((*ids)[i]);
        std::string problem;
        if (!result.answered)
            problem = result.error;
        else if (!result.failedIndexes.empty())
            problem = "the stream refused " + std::to_string(result.failedIndexes.size()) + " of " +
                      std::to_string(ids->size()) + " records";
        Answered(confirmed, ids->size(), problem);
    }));
}

void FirehoseProvider::PostPages(std::vector<AnalyticProviderLocalStorage::Page> pages)
{
    if (pages.empty() || !m_suspendClient) return;
    std::string text;
    auto ids = std::make_shared<std::vector<uint64_t>>();
    for (const auto& page : pages)
    {
        text += page.text;
        ids->push_back(page.id);
    }
    m_sending = true;
    m_suspendClient->Post(text, m_guard.Wrap([this, ids](bool delivered) {
        // The endpoint gives one outcome for the whole text, so its pages are confirmed together
        // or not at all.
        Answered(delivered ? *ids : std::vector<uint64_t>{}, ids->size(),
                 delivered ? "" : "the suspend endpoint did not take them");
    }));
}

void FirehoseProvider::Answered(const std::vector<uint64_t>& confirmed, size_t sent, const std::string& problem)
{
    // Cleared before SendBacklog below, which returns at once while it is set. The confirmed pages
    // must be removed by then too, or they would be sent again.
    m_sending = false;
    m_localStorage.Remove(confirmed);
    if (!problem.empty())
    {
        // Sent again with the next flush, not at once: a service that just failed is given time.
        engine::Log::Warning("analytics: " + std::to_string(sent - confirmed.size()) +
                             " records kept offline: " + problem);
        return;
    }
    SendBacklog();
}
} // namespace VLAnalytics
