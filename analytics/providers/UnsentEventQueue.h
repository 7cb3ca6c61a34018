#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace VLCore
{
class SaveDataManager;
}

namespace VLAnalytics
{
// Events of a named-event service not yet confirmed, oldest first, sent one request at a time
// so that they arrive in the order they were made. With KeepIn, the queue also lives in the
// save store under one key (a JSON array), so what a run could not send goes out in the next.
// Events in the request that is running stay queued until its answer confirms them. At most
// `capacity` are kept: beyond that the oldest go, with one log line each time the queue fills.
class UnsentEventQueue
{
public:
    UnsentEventQueue(std::string what, size_t capacity);

    // From now on the queue is kept in the current analytics save store under `key`; what an
    // earlier run left there goes ahead of anything queued since.
    void KeepIn(std::string key);

    void Push(nlohmann::json event);
    // The oldest `count` events, now in flight (at most one batch is).
    std::vector<nlohmann::json> TakeOldest(size_t count);
    // The batch in flight arrived (or the service refused it for good): forget it.
    void Confirm();
    // The batch in flight did not arrive: it stays, to go again with a later send.
    void Release() { m_inFlight = 0; }
    void Clear();

    size_t Size() const { return m_events.size(); }
    bool Empty() const { return m_events.empty(); }
    bool InFlight() const { return m_inFlight > 0; }

private:
    void Persist();

    std::string m_what;
    size_t m_capacity;
    std::deque<nlohmann::json> m_events;
    size_t m_inFlight = 0;
    bool m_overflowing = false;
    std::string m_key;
    VLCore::SaveDataManager* m_store = nullptr; // the store KeepIn read; nothing is written to another
};
} // namespace VLAnalytics
