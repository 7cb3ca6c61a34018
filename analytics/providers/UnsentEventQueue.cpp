#include "analytics/providers/UnsentEventQueue.h"

#include "analytics/AnalyticsSaveData.h"
#include "core/save/SaveDataManager.h"
#include "engine/device/Log.h"

#include <algorithm>

namespace VLAnalytics
{
UnsentEventQueue::UnsentEventQueue(std::string what, size_t capacity) : m_what(std::move(what)), m_capacity(capacity)
{
}

void UnsentEventQueue::KeepIn(std::string key)
{
    m_key = std::move(key);
    m_store = AnalyticsSaveData::Get();
    if (!m_store) return;
    std::string text = m_store->GetString(m_key, "", "");
    if (!text.empty())
    {
        auto stored = nlohmann::json::parse(text, nullptr, false);
        if (stored.is_array())
        {
            std::deque<nlohmann::json> earlier(stored.begin(), stored.end());
            earlier.insert(earlier.end(), m_events.begin(), m_events.end());
            m_events.swap(earlier);
            m_inFlight = 0; // nothing was sent yet from a queue that is only now complete
        }
        else
            engine::Log::Warning("analytics: the stored unsent " + m_what + " events could not be read; dropped");
    }
    Persist();
}

void UnsentEventQueue::Push(nlohmann::json event)
{
    m_events.push_back(std::move(event));
    if (m_events.size() > m_capacity)
    {
        size_t drop = m_events.size() - m_capacity;
        m_events.erase(m_events.begin(), m_events.begin() + std::ptrdiff_t(drop));
        m_inFlight -= std::min(m_inFlight, drop);
        // One line when the queue overflows, not one per event while it stays full.
        if (!m_overflowing)
            engine::Log::Warning("analytics: " + std::to_string(m_capacity) + " unsent " + m_what +
                                 " events are kept at most; the oldest are dropped until some are sent");
        m_overflowing = true;
    }
    Persist();
}

std::vector<nlohmann::json> UnsentEventQueue::TakeOldest(size_t count)
{
    m_inFlight = std::min(count, m_events.size());
    return std::vector<nlohmann::json>(m_events.begin(), m_events.begin() + std::ptrdiff_t(m_inFlight));
}

void UnsentEventQueue::Confirm()
{
    m_events.erase(m_events.begin(), m_events.begin() + std::ptrdiff_t(std::min(m_inFlight, m_events.size())));
    m_inFlight = 0;
    if (m_events.size() < m_capacity) m_overflowing = false;
    Persist();
}

void UnsentEventQueue::Clear()
{
    m_events.clear();
    m_inFlight = 0;
    m_overflowing = false;
    Persist();
}

void UnsentEventQueue::Persist()
{
    if (m_key.empty() || !m_store || AnalyticsSaveData::Get() != m_store) return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& event : m_events) list.push_back(event);
    m_store->SetString(m_key, "", list.dump());
    AnalyticsSaveData::CommitIfQuitting();
}
} // namespace VLAnalytics
