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
// the preference store's queue RECORD_QUEUE: on disk and read a batch at a time, so a backlog of
// a thousand records does not sit on the heap. Like every stored change they reach the disk with
// the next save (at once while the game quits). A page leaves only when Remove is told a
// service took it, so a record handed to a request stays here until the answer says it arrived.
// At most MAX_STORED_RECORDS are kept: beyond that the oldest go, with one log line.
// Pages an earlier version left in the bucket "BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE"
// ("item_count" pages under "item_json" with sub-keys "0", "1", ...) move to the queue, ahead
// of anything newer, in the same commit that clears them from the bucket.
// Without a save store the pages are kept for the process only.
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
    static constexpr const char* RECORD_QUEUE = "analytics_offline_records";

    // Moves pages an earlier version left in the bucket to the queue; pages that are not a record
    // are dropped (one log line).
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

    int32_t NumPages() const;

private:
    void MoveBucketPages();
    // Drops the oldest pages beyond the cap.
    void KeepWithinCap();

    std::deque<Page> m_unstoredPages; // only while there is no save store
    uint64_t m_nextUnstoredId = 1;
    IDelegate* m_delegate = nullptr;
};
} // namespace VLAnalytics
