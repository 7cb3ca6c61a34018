#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/save/SaveValue.h"

namespace engine
{
class Preferences;
}

namespace VLCore
{
// One bucket of the save store: a key table kept in memory and stored as one record in the
// preference store under the bucket's key. The record holds the table as JSON, gzip-compressed
// and Base64-encoded. A record that cannot be read is set aside under the bucket key followed
// by ".corrupt" (then ".corrupt.2", ... for later different ones, never replacing a copy), and
// the bucket starts empty, so the player's data survives for recovery.
class BucketBase
{
public:
    using KeyBucketMap = std::unordered_map<std::string, BucketBase*>;

    static constexpr const char* KEY_VERSION = "version";
    static constexpr const char* KEY_COMPRESSED = "compressed";
    static constexpr const char* KEY_DATA = "data";
    static constexpr const char* FRAMEWORK_VERSION = "0.0.1.0";
    static constexpr const char* CORRUPT_SUFFIX = ".corrupt";
    // The largest key table a record may inflate to: far above anything the game writes (a few
    // KB), far below what would hurt a phone. A bigger record is unreadable, not a crash.
    static constexpr size_t MAX_TABLE_BYTES = 8u << 20;
    // How many different unreadable records of one bucket are kept aside; later ones are only
    // reported, so a record broken on every start cannot fill the store.
    static constexpr int MAX_CORRUPT_COPIES = 5;

    virtual ~BucketBase() = default;

    // Declares this bucket's keys into the store's key map.
    virtual void AddKeys(KeyBucketMap& keyBucketDict) = 0;
    virtual void RemoveAnyOldKeys() {}
    virtual void TransferAnyKeysToAnotherBucket() {}
    // The key of the bucket's record in the preference store.
    virtual std::string GetBucketKey() const = 0;
    // Called after the record has been loaded.
    virtual void ProcessDataFromDisk() {}
    // Hooks for buckets that merge data from a server; this game has no server.
    virtual void HandleLegacyServerData(const SaveTable& serverData) {}
    virtual void HandleBucketServerData(const SaveTable& serverData) {}
    virtual std::optional<std::string> CutLegacyKey(const std::string& fullKey) const { return std::nullopt; }
    virtual bool CompareKeysGreater(const std::string& key, const SaveValue& local, const SaveValue& server) const
    {
        return false;
    }

    // The stored value (a copy) or the default, and whether the key was present.
    SaveValue GetValue(const std::string& key, const SaveValue& defaultValue, bool& hasKey) const;
    // The stored value in place, or nullptr.
    const SaveValue* FindValue(const std::string& key) const { return m_data.Find(key); }
    // Adds or replaces the value and marks the bucket for the next save.
    void SetValue(const std::string& key, SaveValue value);
    // Removes the key; only a key that was present marks the bucket.
    void DeleteKey(const std::string& key);
    // Empties the table, removes the record from the preference store and marks the bucket, so
    // the next save writes a record with an empty table.
    void DeleteAll(engine::Preferences& prefs);

    // Writes the record into the preference store when the bucket has changes, then clears the mark.
    void SaveToDisk(engine::Preferences& prefs);
    // Replaces the table with the stored record's (an empty table when there is none).
    void LoadFromDisk(engine::Preferences& prefs);

    // The record's text: an object of "version", "compressed" (true) and "data".
    std::string BuildCompressedRecord() const;
    // The key table of a record, or none with the reason in `error`.
    static std::optional<SaveTable> BuildDecompressedData(const SaveTable& record, std::string& error);

    // Keeps the record text this bucket was loaded from under the first free ".corrupt" key
    // (unless one already holds the same text), for a record whose values turned out unusable.
    // Returns the key that holds the copy, or none (no record, or no free key left).
    std::optional<std::string> KeepLoadedRecordAside(engine::Preferences& prefs) const;

    const SaveTable& Data() const { return m_data; }
    bool NeedsSaveToDisk() const { return m_needsSaveToDisk; }

protected:
    // Declares one key for this bucket; a key declared twice anywhere in the store is a
    // programming error and throws std::logic_error.
    void AddKey(KeyBucketMap& keyBucketDict, const std::string& key);

    SaveTable m_data;
    std::unordered_set<std::string> m_keysToIgnoreOnServerLoad;
    bool m_needsSaveToDisk = false;

private:
    std::optional<std::string> KeepAside(engine::Preferences& prefs, const std::string& text) const;

    // The record text as it was loaded, so that what the player had can still be set aside
    // after the table has changed in memory.
    std::string m_loadedRecord;

    // The table as the store's JSON text, written into room; a value the writer cannot spell (a
    // number that is not finite) is left out and reported rather than costing the whole bucket
    // its save.
    std::string_view EncodeTable(std::string& room) const;
};
} // namespace VLCore
