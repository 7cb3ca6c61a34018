#include "analytics/providers/AnalyticProviderLocalStorage.h"

#include "analytics/AnalyticsSaveData.h"
#include "core/save/BucketAnalyticsProviderLocalStorage.h"
#include "core/save/JsonSerializer.h"
#include "core/save/SaveDataManager.h"
#include "engine/device/Log.h"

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
    static bool s_told = false;
    if (!store && !s_told)
    {
        s_told = true;
        engine::Log::Error("analytics: no save store; records that cannot be sent are not kept");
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
} // namespace

void AnalyticProviderLocalStorage::Initialise(IDelegate* del)
{
    m_delegate = del;
    m_pages.clear();
    VLCore::SaveDataManager* store = TheStore();
    if (!store) return;
    int32_t count = std::max(0, store->GetInt(Bucket::KEY_ITEM_COUNT, "", 0));
    int32_t unreadable = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        std::string text = store->GetString(Bucket::KEY_ITEM_JSON, std::to_string(i));
        if (Record(text))
            m_pages.push_back({m_nextId++, std::move(text)});
        else
            ++unreadable;
    }
    if (unreadable > 0)
    {
        engine::Log::Warning("analytics: " + std::to_string(unreadable) + " of " + std::to_string(count) +
                             " stored records could not be read and were dropped");
        WritePages(0, size_t(count));
    }
}

void AnalyticProviderLocalStorage::SaveEvents(const std::vector<VLCore::SaveTable>& list)
{
    std::vector<std::string> texts;
    for (const auto& table : list)
    {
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
    size_t oldCount = m_pages.size();
    size_t from = oldCount;
    for (auto& text : texts) m_pages.push_back({m_nextId++, std::move(text)});
    if (m_pages.size() > size_t(MAX_STORED_RECORDS))
    {
        size_t drop = m_pages.size() - size_t(MAX_STORED_RECORDS);
        m_pages.erase(m_pages.begin(), m_pages.begin() + std::ptrdiff_t(drop));
        from = 0;
        engine::Log::Warning("analytics: the offline record store is full; dropped the " + std::to_string(drop) +
                             " oldest records");
    }
    WritePages(from, oldCount);
}

void AnalyticProviderLocalStorage::HandleGameSettingsUpdated()
{
    std::vector<VLCore::SaveTable> kept;
    for (const auto& page : m_pages)
        if (auto record = Record(page.text)) kept.push_back(std::move(*record));
    if (!kept.empty() && m_delegate) m_delegate->SendSavedEvents(std::move(kept));
}

std::vector<AnalyticProviderLocalStorage::Page> AnalyticProviderLocalStorage::Oldest(size_t count) const
{
    size_t n = std::min(count, m_pages.size());
    return std::vector<Page>(m_pages.begin(), m_pages.begin() + std::ptrdiff_t(n));
}

void AnalyticProviderLocalStorage::Remove(const std::vector<uint64_t>& ids)
{
    if (ids.empty()) return;
    std::unordered_set<uint64_t> gone(ids.begin(), ids.end());
    size_t oldCount = m_pages.size();
    size_t first = oldCount;
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (gone.count(m_pages[i].id))
        {
            first = i;
            break;
        }
    if (first == oldCount) return;
    m_pages.erase(std::remove_if(m_pages.begin() + std::ptrdiff_t(first), m_pages.end(),
                                 [&](const Page& page) { return gone.count(page.id) > 0; }),
                  m_pages.end());
    WritePages(first, oldCount);
}

void AnalyticProviderLocalStorage::WritePages(size_t from, size_t oldCount)
{
    VLCore::SaveDataManager* store = TheStore();
    if (!store) return;
    for (size_t i = from; i < m_pages.size(); ++i)
        store->SetString(Bucket::KEY_ITEM_JSON, std::to_string(i), m_pages[i].text);
    for (size_t i = m_pages.size(); i < oldCount; ++i) store->DeleteKey(Bucket::KEY_ITEM_JSON, std::to_string(i));
    store->SetInt(Bucket::KEY_ITEM_COUNT, "", int32_t(m_pages.size()));
    AnalyticsSaveData::CommitIfQuitting();
}
} // namespace VLAnalytics
