/*
 * Holds analytics events in order until a send is confirmed, in one of two places: the m_events
 * deque or a queue in the preference store. Stored() makes that choice anew on each call, and the
 * other methods branch on its answer. Push appends and applies the cap; a sender calls TakeOldest,
 * which only marks a batch by id, then Confirm to remove it or Release to leave it for a later
 * send. Nearly all removal runs through Remove, which forgets ids and then trims to the capacity.
 */
#include "analytics/providers/UnsentEventQueue.h"

#include "analytics/AnalyticsSaveData.h"
#include "core/save/SaveDataManager.h"
#include "engine/device/Log.h"
#include "engine/prefs/Preferences.h"

#include <algorithm>

namespace VLAnalytics
{
UnsentEventQueue::UnsentEventQueue(std::string what, size_t capacity) : m_what(std::move(what)), m_capacity(capacity)
{
}

// Null until KeepIn has set a key and found a store, and again once the current save store is a
// different one; callers then fall back to m_events.
engine::Preferences* UnsentEventQueue::Stored() const
{
    if (m_key.empty() || !m_store || AnalyticsSaveData::Get() != m_store) return nullptr;
    return &m_store->GetPreferences();
}

void UnsentEventQueue::KeepIn(std::string key)
{
    m_key = std::move(key);
    m_store = AnalyticsSaveData::Get();
    engine::Preferences* prefs = Stored();
    if (!prefs) return;
    // What this run queued so far goes behind what the file holds.
    std::deque<Entry> queued;
    // Emptied before the move, because m_events is no longer read once Stored() returns a store.
    queued.swap(m_events);
    m_inFlight.clear(); // nothing was sent yet from a queue that is only now complete
    std::string text = m_store->GetString(m_key, "", "");
    if (!text.empty())
    {
        // With exceptions off, bad text parses to a discarded value, which fails is_array and
        // takes the warning branch.
        auto stored = nlohmann::json::parse(text, nullptr, false);
        if (stored.is_array())
            for (const auto& event : stored) prefs->Enqueue(m_key, event.dump());
        else
            engine::Log::Warning("analytics: the stored unsent " + m_what + " events could not be read; dropped");
        // Deleted even when unreadable, so the old array is neither imported twice nor warned
        // about on each run.
        m_store->DeleteKey(m_key);
    }
    for (auto& entry : queued) prefs->Enqueue(m_key, entry.event.dump());
    Remove({}); // applies the cap
}

void UnsentEventQueue::Append(nlohmann::json event)
{
    if (engine::Preferences* prefs = Stored())
        prefs->Enqueue(m_key, event.dump());
    else
        m_events.push_back({m_nextId++, std::move(event)});
}

std::vector<UnsentEventQueue::Entry> UnsentEventQueue::Oldest(size_t count)
{
    engine::Preferences* prefs = Stored();
    // The min keeps the end iterator inside the deque: asking for 5 of 3 events returns 3.
    if (!prefs)
        return std::vector<Entry>(m_events.begin(), m_events.begin() + std::ptrdiff_t(std::min(count, m_events.size())));
    std::vector<Entry> oldest;
    std::vector<int64_t> unreadable;
    for (const auto& queued : prefs->OldestQueued(m_key, count))
    {
        auto event = nlohmann::json::parse(queued.text, nullptr, false);
        if (event.is_discarded())
            unreadable.push_back(queued.id);
        else
            oldest.push_back({queued.id, std::move(event)});
    }
    if (!unreadable.empty())
    {
        engine::Log::Warning("analytics: " + std::to_string(unreadable.size()) + " stored unsent " + m_what +
                             " events could not be read; dropped");
        // Forget rather than Remove, since Remove may call Oldest again. The result can therefore
        // be shorter than count while more events wait.
        Forget(unreadable);
    }
    return oldest;
}

void UnsentEventQueue::Forget(const std::vector<int64_t>& ids)
{
    if (ids.empty()) return;
    auto listed = [&](int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    m_inFlight.erase(std::remove_if(m_inFlight.begin(), m_inFlight.end(), listed), m_inFlight.end());
    if (engine::Preferences* prefs = Stored())
        prefs->Dequeue(m_key, ids);
    else
        m_events.erase(std::remove_if(m_events.begin(), m_events.end(), [&](const Entry& entry) { return listed(entry.id); }),
                       m_events.end());
}

void UnsentEventQueue::Remove(const std::vector<int64_t>& ids)
{
    Forget(ids);
    const size_t size = Size();
    if (size > m_capacity)
    {
        // Beyond the cap the oldest go, in flight or not.
        std::vector<int64_t> dropped;
        // With a capacity of 100 and 103 queued, the three oldest go. If one of them is
        // unreadable, Oldest has already forgotten it and the other two are dropped here.
        for (const auto& entry : Oldest(size - m_capacity)) dropped.push_back(entry.id);
        Forget(dropped);
        // One line when the queue overflows, not one per event while it stays full.
        if (!m_overflowing)
            engine::Log::Warning("analytics: " + std::to_string(m_capacity) + " unsent " + m_what +
                                 " events are kept at most; the oldest are dropped until some are sent");
        // Still set at exactly m_capacity, where a full queue rests after each drop; a smaller
        // size or Clear re-arms the warning.
        m_overflowing = true;
    }
    else if (size < m_capacity)
        m_overflowing = false;
    AnalyticsSaveData::CommitIfQuitting();
}

size_t UnsentEventQueue::Size() const
{
    if (engine::Preferences* prefs = Stored()) return prefs->QueuedCount(m_key);
    return m_events.size();
}

void UnsentEventQueue::Push(nlohmann::json event)
{
    Append(std::move(event));
    Remove({}); // applies the cap
}

std::vector<nlohmann::json> UnsentEventQueue::TakeOldest(size_t count)
{
    std::vector<nlohmann::json> events;
    m_inFlight.clear();
    for (auto& entry : Oldest(count))
    {
        m_inFlight.push_back(entry.id);
        events.push_back(std::move(entry.event));
    }
    return events;
}

void UnsentEventQueue::Confirm()
{
    std::vector<int64_t> confirmed;
    // Swapped out first: given m_inFlight itself, Forget would erase from the very list it is
    // searching.
    confirmed.swap(m_inFlight);
    Remove(confirmed);
}

void UnsentEventQueue::Clear()
{
    m_inFlight.clear();
    std::vector<int64_t> all;
    for (const auto& entry : Oldest(Size())) all.push_back(entry.id);
    Remove(all);
    // Set here too, because with a capacity of 0 the size is never below it and Remove would leave
    // the flag alone.
    m_overflowing = false;
}
} // namespace VLAnalytics
