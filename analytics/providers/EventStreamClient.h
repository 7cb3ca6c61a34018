#pragma once
#include "analytics/providers/IdentityPoolClient.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LifeGuard.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VLAnalytics
{
// The cloud event stream's JSON 1.1 API (DescribeStream, PutRecords), every call signed with
// signature version 4 (service "kinesis") using the identity pool's temporary credentials.
class EventStreamClient
{
public:
    struct Record
    {
        std::string data; // raw bytes; Base64 on the wire
        std::string partitionKey;
        std::string explicitHashKey; // empty: none
    };
    struct PutResult
    {
        bool answered = false;            // the service answered the put (status 200)
        std::string error;                // why not, when it did not
        std::vector<size_t> failedIndexes; // records of the put the service did not store
    };
    using DescribeCallback =
        std::function<void(const std::optional<std::vector<std::string>>& endingHashKeys, const std::string& error)>;
    using PutCallback = std::function<void(const PutResult&)>;

    static constexpr const char* SERVICE = "kinesis";
    static constexpr const char* TARGET_PREFIX = "Kinesis_20131202.";

    EventStreamClient(engine::net::HttpClient& http, IdentityPoolClient& identity, std::string endpoint,
                      std::string region);

    // The ending hash key of every shard, in the answer's order (all pages of the description).
    void DescribeStream(const std::string& streamName, DescribeCallback onDone);
    // One request with every record. The callback always runs: a failure before or during the
    // request reports every record failed.
    void PutRecords(const std::string& streamName, const std::vector<Record>& records, PutCallback onDone);

private:
    using JsonCallback = std::function<void(const engine::net::Response&)>;
    // Gets credentials, signs and sends; an answer saying the credentials expired renews them
    // and tries once more.
    void Call(const std::string& operation, std::string body, JsonCallback onDone, bool retried = false);
    void DescribePage(const std::string& streamName, const std::string& startShardId,
                      std::shared_ptr<std::vector<std::string>> keys, DescribeCallback onDone);

    engine::net::HttpClient& m_http;
    IdentityPoolClient& m_identity;
    std::string m_endpoint;
    std::string m_region;
    engine::net::LifeGuard m_guard;
};
} // namespace VLAnalytics
