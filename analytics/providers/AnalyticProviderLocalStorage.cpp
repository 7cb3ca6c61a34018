/*
 * Keeps unsent analytics records as JSON texts, oldest first, up to a fixed cap. With a save store
 * they live in a queue of its preferences; without one they sit in a member list that lasts as
 * long as this object. Initialise comes first and moves records from the older numbered slots into
 * the queue. Saving appends and then trims to the cap, while Oldest and Remove let a caller read
 * pages and later delete them by id.
 */
#include "analytics/providers/AnalyticProviderLocalStorage.h"

#include "analytics/AnalyticsSaveData.h"
#include "core/save/BucketAnalyticsProviderLocalStorage.h"
#include "core/save/JsonSerializer.h"
#include "core/save/SaveDataManager.h"
#include "engine/device/Log.h"
#include "engine/prefs/Preferences.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace VLAnalytics
{
namespace
{
using Bucket = VLCore::BucketAnalyticsProviderLocalStorage;

VLCore::SaveDataManager* TheStore()
{
    VLCore::SaveDataManager* store = AnalyticsSaveData::Get();
    // Static, so the missing store is reported once per process although nearly every operation
    // here asks for it.
    static bool s_told = false;
    if (!store && !s_told)
    {
        s_told = true;
        engine::Log::Error("analytics: no save store; records that cannot be sent are kept for this run only");
    }
    return store;
}

// The record a page holds, or none when the page is not a non-empty table.
std::optional<VLCore::SaveTable> Record(const std::string& text)
{
    auto value = VLCore::JsonSerializer::JsonDecode(text);
    if (!value) return std::nullopt;
    const auto* table = value->TryGet<VLCore::SaveTable>();
    if (!table || table->Empty()) return std::nullopt;
    return *table;
}

// The preference store of the current save store, or nullptr.
engine::Preferences* ThePreferences()
{
    VLCore::SaveDataManager* store = TheStore();
    return store ? &store->GetPreferences() : nullptr;
}
} // namespace

void AnalyticProviderLocalStorage::Initialise(IDelegate* del)
{
    m_delegate = del;
    // The id counter is not reset along with the list, so an id handed out earlier can't match a
    // page added later.
    m_unstoredPages.clear();
    MoveBucketPages();
}

void AnalyticProviderLocalStorage::MoveBucketPages()
{
    VLCore::SaveDataManager* store = TheStore();
    if (!store) return;
    engine::Preferences& prefs = store->GetPreferences();
    // A negative stored count is treated as 0, which ends the move before any slot is touched.
    int32_t count = std::max(0, store->GetInt(Bucket::KEY_ITEM_COUNT, "", 0));
    if (count == 0) return;
    int32_t unreadable = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const std::string slot = std::to_string(i);
        // Slots are numbered from 0, so a count of 3 reads "0", "1" and "2" and queues them in
        // that order, keeping the oldest in front.
        std::string text = store->GetString(Bucket::KEY_ITEM_JSON, slot);
        if (Record(text))
            prefs.Enqueue(RECORD_QUEUE, std::move(text));
        else
            ++unreadable;
        // Each slot is deleted whether or not its text was readable, and the count goes after the
        // loop, so a later Initialise finds nothing to move again.
        store->DeleteKey(Bucket::KEY_ITEM_JSON, slot);
    }
    store->DeleteKey(Bucket::KEY_ITEM_COUNT);
    if (unreadable > 0)
        engine::Log::Warning("analytics: " + std::to_string(unreadable) + " of " + std::to_string(count) +
                             " stored records could not be read and were dropped");
    KeepWithinCap();
    AnalyticsSaveData::CommitIfQuitting();
}

void AnalyticProviderLocalStorage::SaveEvents(const std::vector<VLCore::SaveTable>& list)
{
    std::vector<std::string> texts;
    for (const auto& table : list)
    {
        // A table that fails to encode is skipped on its own; the rest of the list is still
        // stored.
        if (auto text = VLCore::JsonSerializer::JsonEncode(table))
            texts.push_back(std::move(*text));
        else
            engine::Log::Warning("analytics: a record that cannot be written as JSON was left out");
    }
    SaveTexts(std::move(texts));
}

void AnalyticProviderLocalStorage::SaveTexts(std::vector<std::string> texts)
{
    if (texts.empty()) return;
    engine::Preferences* prefs = ThePreferences();
    for (auto& text : texts)
    {
        if (prefs)
            prefs->Enqueue(RECORD_QUEUE, std::move(text));
        else
            m_unstoredPages.push_back({m_nextUnstoredId++, std::move(text)});
    }
    // Trimming after the whole batch is appended means new records push out the oldest ones, and a
    // batch larger than the cap loses its own first entries.
    KeepWithinCap();
    AnalyticsSaveData::CommitIfQuitting();
}

void AnalyticProviderLocalStorage::KeepWithinCap()
{
    const size_t count = size_t(NumPages());
    if (count <= size_t(MAX_STORED_RECORDS)) return;
    // The early return above keeps this unsigned subtraction from wrapping. Three pages over the
    // cap give 3, and the three oldest ids are removed.
    const size_t drop = count - size_t(MAX_STORED_RECORDS);
    std::vector<uint64_t> ids;
    for (const auto& page : Oldest(drop)) ids.push_back(page.id);
    Remove(ids);
    engine::Log::Warning("analytics: the offline record store is full; dropped the " + std::to_string(drop) +
                         " oldest records");
}

void AnalyticProviderLocalStorage::HandleGameSettingsUpdated()
{
    std::vector<VLCore::SaveTable> kept;
    // Pages are only read here and stay stored until Remove is given their ids. Texts that don't
    // decode to a non-empty table are passed over.
    for (const auto& page : Oldest(size_t(MAX_STORED_RECORDS)))
        if (auto record = Record(page.text)) kept.push_back(std::move(*record));
    if (!kept.empty() && m_delegate) m_delegate->SendSavedEvents(std::move(kept));
}

int32_t AnalyticProviderLocalStorage::NumPages() const
{
    if (engine::Preferences* prefs = ThePreferences()) return int32_t(prefs->QueuedCount(RECORD_QUEUE));
    return int32_t(m_unstoredPages.size());
}

std::vector<AnalyticProviderLocalStorage::Page> AnalyticProviderLocalStorage::Oldest(size_t count) const
{
    if (engine::Preferences* prefs = ThePreferences())
    {
        std::vector<Page> pages;
        for (auto& queued : prefs->OldestQueued(RECORD_QUEUE, count))
            pages.push_back({uint64_t(queued.id), std::move(queued.text)});
        return pages;
    }
    // Clamped because the iterator range below must not run past the end of the list.
    size_t n = std::min(count, m_unstoredPages.size());
    return std::vector<Page>(m_unstoredPages.begin(), m_unstoredPages.begin() + std::ptrdiff_t(n));
}

void AnalyticProviderLocalStorage::Remove(const std::vector<uint64_t>& ids)
{
    if (ids.empty()) return;
    if (engine::Preferences* prefs = ThePreferences())
    {
        // Oldest widened the queue's signed ids to unsigned for Page, so they are converted back
        // here.
        prefs->Dequeue(RECORD_QUEUE, std::vector<int64_t>(ids.begin(), ids.end()));
        AnalyticsSaveData::CommitIfQuitting();
        return;
    }
    std::unordered_set<uint64_t> gone(ids.begin(), ids.end());
    // remove_if keeps the order of the remaining pages, which Oldest relies on when it takes them
    // from the front. Ids that match no page are ignored.
    m_unstoredPages.erase(std::remove_if(m_unstoredPages.begin(), m_unstoredPages.end(),
                                         [&](const Page& page) { return gone.count(page.id) > 0; }),
                          m_unstoredPages.end());
}
} // namespace VLAnalytics
