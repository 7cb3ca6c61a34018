#pragma once
#include "core/save/SaveTable.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace VLAnalytics
{
// Records not yet confirmed by a service, kept as pages (one JSON text each, oldest first) in
// the save store's "BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE" bucket: "item_count" pages under
// "item_json" with sub-keys "0", "1", ... A page leaves only when Remove is told a service
// took it, so a record handed to a request stays here until the answer says it arrived.
// At most MAX_STORED_RECORDS are kept: beyond that the oldest go, with one log line.
class AnalyticProviderLocalStorage
{
public:
    class IDelegate
    {
    public:
        virtual ~IDelegate() = default;
        // The stored pages should be sent now; `saved` are their readable records, oldest first.
        virtual void SendSavedEvents(std::vector<VLCore::SaveTable> saved) = 0;
    };

    // One stored record: its JSON text exactly as it will be sent, and an id that stays the
    // same while the page moves towards the front.
    struct Page
    {
        uint64_t id = 0;
        std::string text;
    };

    static constexpr int32_t MAX_STORED_RECORDS = 1000;

    // Reads the pages the last run left; pages that are not a record are dropped (one log line).
    void Initialise(IDelegate* del);
    // Stores each table's JSON text as a new page, newest last; a table that cannot be encoded
    // is skipped.
    void SaveEvents(const std::vector<VLCore::SaveTable>& list);
    void SaveTexts(std::vector<std::string> texts);
    // Hands the readable pages to the delegate, which sends them; they stay stored until confirmed.
    void HandleGameSettingsUpdated();

    // The oldest `count` pages (copies).
    std::vector<Page> Oldest(size_t count) const;
    // Forgets the pages with these ids (a service took them); ids no longer stored are ignored.
    void Remove(const std::vector<uint64_t>& ids);

    int32_t NumPages() const { return int32_t(m_pages.size()); }

private:
    // Writes pages from `from` on, the count, and clears the slots past the end; while the game
    // quits, also commits, since the quit-time save has already run.
    void WritePages(size_t from, size_t oldCount);

    std::deque<Page> m_pages;
    uint64_t m_nextId = 1;
    IDelegate* m_delegate = nullptr;
};
} // namespace VLAnalytics
