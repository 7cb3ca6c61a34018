#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace VLCore
{
class SaveValue;

// A key table of the save store: text keys to values, enumerated in insertion order. Replacing a
// value keeps its place, so a table that is rewritten key by key keeps a stable layout on disk.
// Readers must never depend on the order; it only makes the written text reproducible.
class SaveTable
{
public:
    using Entry = std::pair<std::string, SaveValue>;

    SaveTable();
    ~SaveTable();
    SaveTable(const SaveTable& other);
    SaveTable(SaveTable&& other) noexcept;
    SaveTable& operator=(const SaveTable& other);
    SaveTable& operator=(SaveTable&& other) noexcept;
    SaveTable(std::initializer_list<Entry> entries);

    size_t Size() const;
    bool Empty() const;
    bool Contains(const std::string& key) const;
    // The stored value, or nullptr when the key is absent.
    const SaveValue* Find(const std::string& key) const;
    SaveValue* Find(const std::string& key);
    // Adds the key at the end, or replaces its value in place.
    void Set(const std::string& key, SaveValue value);
    // Returns whether the key was present.
    bool Erase(const std::string& key);
    void Clear();

    const Entry* begin() const;
    const Entry* end() const;

    // Same keys with equal values, whatever the order.
    bool operator==(const SaveTable& other) const;

private:
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, size_t> m_index;
};
} // namespace VLCore
