#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace VLCore
{
class SaveDataManager;
}
namespace engine
{
class Preferences;
}

namespace VLAnalytics
{
// Events of a named-event service not yet confirmed, oldest first, sent one request at a time
// so that they arrive in the order they were made. With KeepIn, the queue lives in the save
// store's file (a queue of the preference store named by the key, one JSON text per event, read a
// batch at a time rather than held on the heap), so what a run could not send goes out in the
// next; it reaches the disk with the next save, at once while the game quits. Events in the
// request that is running stay queued until its answer confirms them. At most `capacity` are
// kept: beyond that the oldest go, with one log line each time the queue fills.
class UnsentEventQueue
{
public:
    UnsentEventQueue(std::string what, size_t capacity);

    // From now on the queue is kept in the current analytics save store under `key`; what an
    // earlier run left there goes ahead of anything queued since. An earlier version kept the
    // queue as one JSON array in the bucket under `key`: that moves over once.
    void KeepIn(std::string key);

    void Push(nlohmann::json event);
    // The oldest `count` events, now in flight (at most one batch is).
    std::vector<nlohmann::json> TakeOldest(size_t count);
    // The batch in flight arrived (or the service refused it for good): forget it.
    void Confirm();
    // The batch in flight did not arrive: it stays, to go again with a later send.
    void Release() { m_inFlight.clear(); }
    void Clear();

    size_t Size() const;
    bool Empty() const { return Size() == 0; }
    bool InFlight() const { return !m_inFlight.empty(); }

private:
    struct Entry
    {
        int64_t id = 0;
        nlohmann::json event;
    };
    // The preference store the queue lives in, or nullptr while it lives in memory.
    engine::Preferences* Stored() const;
    void Append(nlohmann::json event);
    std::vector<Entry> Oldest(size_t count);
    // Removes these entries, then the oldest beyond the cap; commits while the game quits.
    void Remove(const std::vector<int64_t>& ids);
    void Forget(const std::vector<int64_t>& ids);

    std::string m_what;
    size_t m_capacity;
    std::deque<Entry> m_events; // while the queue is not kept in a store
    int64_t m_nextId = 1;
    std::vector<int64_t> m_inFlight;
    bool m_overflowing = false;
    std::string m_key;
    VLCore::SaveDataManager* m_store = nullptr; // the store KeepIn read; nothing is written to another
};
} // namespace VLAnalytics
