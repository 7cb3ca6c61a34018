/*
 * Keeps the entries in insertion order beside an index from each key to its position. Lookups go
 * through the index, iteration reads the entries alone. Set, Erase and Clear change both together,
 * so a key occurs once and its indexed position stays valid.
 */
#include "core/save/SaveTable.h"

#include "core/save/SaveValue.h"

namespace VLCore
{
// Defaulted here because the header only declares SaveValue, and its entries cannot be copied or
// destroyed while that type is incomplete.
SaveTable::SaveTable() = default;
SaveTable::~SaveTable() = default;
SaveTable::SaveTable(const SaveTable& other) = default;
SaveTable::SaveTable(SaveTable&& other) noexcept = default;
SaveTable& SaveTable::operator=(const SaveTable& other) = default;
SaveTable& SaveTable::operator=(SaveTable&& other) noexcept = default;

SaveTable::SaveTable(std::initializer_list<Entry> entries)
{
    for (const Entry& entry : entries) Set(entry.first, entry.second);
}

size_t SaveTable::Size() const { return m_entries.size(); }
bool SaveTable::Empty() const { return m_entries.empty(); }
bool SaveTable::Contains(const std::string& key) const { return m_index.count(key) != 0; }

// The pointer aims into the entry vector, so adding a new key or erasing one can invalidate it.
const SaveValue* SaveTable::Find(const std::string& key) const
{
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

SaveValue* SaveTable::Find(const std::string& key)
{
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

void SaveTable::Set(const std::string& key, SaveValue value)
{
    auto [it, added] = m_index.try_emplace(key, m_entries.size());
    if (added)
        m_entries.emplace_back(key, std::move(value));
    else
        m_entries[it->second].second = std::move(value);
}

bool SaveTable::Erase(const std::string& key)
{
    auto it = m_index.find(key);
    if (it == m_index.end()) return false;
    size_t position = it->second;
    m_index.erase(it);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    // Entries behind the gap moved down by one: erasing position 1 of 4 re-indexes positions 1 and
    // 2.
    for (size_t i = position; i < m_entries.size(); ++i) m_index[m_entries[i].first] = i;
    return true;
}

void SaveTable::Clear()
{
    m_entries.clear();
    m_index.clear();
}

const SaveTable::Entry* SaveTable::begin() const { return m_entries.data(); }
const SaveTable::Entry* SaveTable::end() const { return m_entries.data() + m_entries.size(); }

bool SaveTable::operator==(const SaveTable& other) const
{
    // Keys are unique, so with equal sizes finding every own key in the other table suffices.
    if (m_entries.size() != other.m_entries.size()) return false;
    for (const Entry& entry : m_entries)
    {
        const SaveValue* theirs = other.Find(entry.first);
        if (theirs == nullptr || !(*theirs == entry.second)) return false;
    }
    return true;
}
} // namespace VLCore
