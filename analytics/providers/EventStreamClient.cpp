#include "analytics/providers/EventStreamClient.h"

#include "analytics/providers/ServiceAnswer.h"
#include "engine/codec/Base64.h"
#include "engine/net/Encoding.h"
#include "engine/net/SigV4Signer.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace VLAnalytics
{
EventStreamClient::EventStreamClient(engine::net::HttpClient& http, IdentityPoolClient& identity,
                                     std::string endpoint, std::string region)
    : m_http(http), m_identity(identity), m_endpoint(std::move(endpoint)), m_region(std::move(region))
{
}

void EventStreamClient::Call(const std::string& operation, std::string body, JsonCallback onDone, bool retried)
{
    m_identity.GetCredentials(m_guard.Wrap([this, operation, body = std::move(body), onDone = std::move(onDone), retried](
                                  const std::optional<IdentityPoolClient::Credentials>& credentials,
                                  const std::string& error) mutable {
        if (!credentials)
        {
            engine::net::Response none;
            none.error = "no credentials: " + error;
            onDone(none);
            return;
        }
        engine::net::Request request;
        request.method = "POST";
        request.url = m_endpoint;
        request.headers = {{"Content-Type", "application/x-amz-json-1.1"},
                           {"X-Amz-Target", std::string(TARGET_PREFIX) + operation}};
        request.body = body;
        // A put whose answer was lost may have been stored: only the provider, which knows what
        // was confirmed, decides whether those records go again.
        request.sendOnce = operation == "PutRecords";
        engine::net::SigV4Signer(m_region, SERVICE).Sign(request, *credentials, std::chrono::system_clock::now());
        m_http.Send(std::move(request), m_guard.Wrap([this, operation, body, onDone, retried](
                                                        const engine::net::Response& response) mutable {
            std::string type = ServiceAnswer::ErrorType(response);
            bool credentialsRefused = !response.Ok() && (type == "ExpiredTokenException" ||
                                                         type == "UnrecognizedClientException");
            if (credentialsRefused)
            {
                m_identity.Invalidate();
                if (!retried)
                {
                    Call(operation, std::move(body), std::move(onDone), true);
                    return;
                }
            }
            onDone(response);
        }));
    }));
}

void EventStreamClient::DescribeStream(const std::string& streamName, DescribeCallback onDone)
{
    DescribePage(streamName, "", std::make_shared<std::vector<std::string>>(), std::move(onDone));
}

// Fetches one page and calls itself for the next, with keys shared between the calls to gather the
// results. If a page ends with shard B and HasMoreShards is true, the next request starts after B.
// A failure on any page reports an error and drops the keys gathered so far.
void EventStreamClient::DescribePage(const std::string& streamName, const std::string& startShardId,
                                     std::shared_ptr<std::vector<std::string>> keys, DescribeCallback onDone)
{
    nlohmann::json body = {{"StreamName", streamName}};
    if (!startShardId.empty()) body["ExclusiveStartShardId"] = startShardId;
    Call("DescribeStream", body.dump(), [this, streamName, keys, onDone](const engine::net::Response& response) {
        if (!response.Ok())
        {
            onDone(std::nullopt, "DescribeStream failed: " + ServiceAnswer::Describe(response));
            return;
        }
        std::string lastShard;
        bool more = false;
        try
        {
            auto description = nlohmann::json::parse(response.body).at("StreamDescription");
            for (const auto& shard : description.at("Shards"))
            {
                keys->push_back(shard.at("HashKeyRange").at("EndingHashKey").get<std::string>());
                lastShard = shard.at("ShardId").get<std::string>();
            }
            more = description.value("HasMoreShards", false);
        }
        catch (const nlohmann::json::exception&)
        {
            onDone(std::nullopt, "DescribeStream answered without a usable description");
            return;
        }
        // Without a last shard id there is nothing to continue from, and an empty start id would
        // fetch the first page again, so the listing ends here.
        if (more && !lastShard.empty())
            DescribePage(streamName, lastShard, keys, onDone);
        else
            onDone(*keys, "");
    });
}

void EventStreamClient::PutRecords(const std::string& streamName, const std::vector<Record>& records,
                                   PutCallback onDone)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& record : records)
    {
        nlohmann::json entry = {{"Data", engine::Base64::Encode(record.data)},
                                {"PartitionKey", record.partitionKey}};
        if (!record.explicitHashKey.empty()) entry["ExplicitHashKey"] = record.explicitHashKey;
        list.push_back(std::move(entry));
    }
    nlohmann::json body = {{"Records", std::move(list)}, {"StreamName", streamName}};
    size_t count = records.size();
    Call("PutRecords", body.dump(), [count, onDone](const engine::net::Response& response) {
        PutResult result;
        auto allFailed = [&](const std::string& why) {
            result.answered = false;
            result.error = why;
            result.failedIndexes.clear();
            for (size_t i = 0; i < count; ++i) result.failedIndexes.push_back(i);
        };
        if (!response.Ok())
        {
            allFailed("PutRecords failed: " + ServiceAnswer::Describe(response));
            onDone(result);
            return;
        }
        try
        {
            auto answer = nlohmann::json::parse(response.body);
            const auto& entries = answer.at("Records");
            if (entries.size() != count) throw std::runtime_error("record count");
            result.answered = true;
            for (size_t i = 0; i < count; ++i)
                if (entries[i].contains("ErrorCode") && !entries[i]["ErrorCode"].is_null()) result.failedIndexes.push_back(i);
        }
        catch (const std::exception&)
        {
            // An answer we cannot read tells nothing about which records were stored.
            allFailed("PutRecords answered in an unreadable form");
        }
        onDone(result);
    });
}
} // namespace VLAnalytics
