/*
 * Parks records in the save store as JSON texts, under page numbers from 0 to m_numPages - 1, with
 * the count under its own key. Initialise comes first, as it sets the delegate and reads the
 * count. SaveEvents then appends pages, and HandleGameSettingsUpdated removes them all and hands
 * the readable ones to the delegate. m_numPages mirrors the stored count, so a change to one has
 * to reach the other.
 */
#include "analytics/providers/AnalyticProviderLocalStorage.h"

#include "analytics/AnalyticsSaveData.h"
#include "core/save/BucketAnalyticsProviderLocalStorage.h"
#include "core/save/JsonSerializer.h"
#include "core/save/SaveDataManager.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"

#include <string>

namespace VLAnalytics
{
namespace
{
using Bucket = VLCore::BucketAnalyticsProviderLocalStorage;

VLCore::SaveDataManager* Store()
{
    VLCore::SaveDataManager* store = AnalyticsSaveData::Get();
    // Static, so the error is logged once per process however often the store is found missing.
    static bool s_told = false;
    if (!store && !s_told)
    {
        s_told = true;
        engine::Log::Error("analytics: no save store; records that cannot be sent are not kept");
    }
    return store;
}
} // namespace

void AnalyticProviderLocalStorage::Initialise(IDelegate* del)
{
    m_delegate = del;
    VLCore::SaveDataManager* store = Store();
    // A negative stored count is taken as 0, because the count is also the next page number.
    m_numPages = store ? std::max(0, store->GetInt(Bucket::KEY_ITEM_COUNT, "", 0)) : 0;
}

void AnalyticProviderLocalStorage::SaveEvents(const std::vector<VLCore::SaveTable>& list)
{
    VLCore::SaveDataManager* store = Store();
    if (!store) return;
    std::vector<std::string> texts;
    // A table that cannot be encoded is skipped and takes up no page.
    for (const auto& table : list)
        if (auto text = VLCore::JsonSerializer::JsonEncode(table)) texts.push_back(std::move(*text));

    // Keep the newest MAX_STORED_RECORDS: drop the oldest pages first, then the oldest new texts.
    int64_t total = int64_t(m_numPages) + int64_t(texts.size());
    // If the limit were 10, 8 pages and 5 texts would make 13: pages 0 to 2 go, and all 5 texts
    // fit. With 2 pages and 13 texts, 5 must go: both pages and the first 3 texts.
    if (total > MAX_STORED_RECORDS)
    {
        int64_t drop = total - MAX_STORED_RECORDS;
        int64_t dropPages = std::min<int64_t>(drop, m_numPages);
        // Has to run upwards: each page is copied to a lower number whose own text has already
        // been moved or dropped. Running downwards could overwrite pages not yet copied.
        for (int32_t i = int32_t(dropPages); i < m_numPages; ++i)
            store->SetString(Bucket::KEY_ITEM_JSON, std::to_string(i - dropPages),
                             store->GetString(Bucket::KEY_ITEM_JSON, std::to_string(i)));
        // The shift only copies, so the numbers left over at the top still hold old texts and are
        // deleted.
        for (int32_t i = m_numPages - int32_t(dropPages); i < m_numPages; ++i)
            store->DeleteKey(Bucket::KEY_ITEM_JSON, std::to_string(i));
        m_numPages -= int32_t(dropPages);
        texts.erase(texts.begin(), texts.begin() + (drop - dropPages));
        engine::Log::Warning("analytics: the offline record store is full; dropped the " + std::to_string(drop) +
                             " oldest records");
    }
    for (auto& text : texts)
    {
        store->SetString(Bucket::KEY_ITEM_JSON, std::to_string(m_numPages), text);
        ++m_numPages;
    }
    store->SetInt(Bucket::KEY_ITEM_COUNT, "", m_numPages);
    // Start-up writes the store to disk before the quit-time flush, and a failed quit-time post
    // comes back later still: pages parked while quitting are written at once or never.
    if (engine::App::HasCurrent() && engine::App::Current().IsQuitting()) store->Save();
}

void AnalyticProviderLocalStorage::HandleGameSettingsUpdated()
{
    VLCore::SaveDataManager* store = Store();
    if (!store) return;
    std::vector<VLCore::SaveTable> kept;
    for (int32_t i = 0; i < m_numPages; ++i)
    {
        std::string text = store->GetString(Bucket::KEY_ITEM_JSON, std::to_string(i));
        // Handed over means gone from here: the delegate keeps them now.
        store->DeleteKey(Bucket::KEY_ITEM_JSON, std::to_string(i));
        auto value = VLCore::JsonSerializer::JsonDecode(text);
        // An unreadable page is skipped, and its key is already deleted, so it does not come back
        // on the next call.
        if (!value) continue;
        if (const auto* table = value->TryGet<VLCore::SaveTable>(); table && !table->Empty()) kept.push_back(*table);
    }
    // The count is cleared before the delegate is called, so records it parks again during that
    // call start at page 0 and are not wiped afterwards.
    m_numPages = 0;
    store->SetInt(Bucket::KEY_ITEM_COUNT, "", 0);
    if (!kept.empty() && m_delegate) m_delegate->SendSavedEvents(std::move(kept));
}
} // namespace VLAnalytics
