#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine
{
// The persistent preference store: int, float and text values by key. Writes stay in memory
// until Save() commits all of them in one SQLite transaction, so a crash loses at most what
// was not committed, never half a commit.
//
// A database file that cannot be read (not a database, damaged, cut short) is never deleted:
// it is renamed "<file>.damaged-<UTC time>" (with its journal files) and a fresh store is
// started in its place, with one warning. Only when no file can be used at all (the folder is
// not writable, the name is taken by a folder) are the values kept in memory, and every Save
// then reports that it failed.
//
// Besides values, the store keeps named queues of texts (a backlog of records waiting for a
// service, say) in a table of their own. Values are all held in memory; queued texts are not:
// they are read from the file a few at a time, so a backlog of thousands costs the heap nothing.
// Queue changes are pending like value changes and go into the same transaction at Save.
class Preferences
{
public:
    // One queued text and the id it keeps while it is queued (ids only grow, so id order is
    // queue order).
    struct QueuedText
    {
        int64_t id = 0;
        std::string text;
    };

    explicit Preferences(const std::filesystem::path& databaseFile);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The process-wide store, opened at Application::PersistentDataPath()/prefs.db on first use.
    static Preferences& Shared();
    // Closes the shared store (committing nothing) so the next Shared() reopens it, for example
    // after the persistent data folder changed.
    static void ResetShared();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Commits every change since the last Save in one transaction and returns true when they
    // are on disk. When the commit fails the error is logged, nothing of it reaches the file and
    // the changes stay pending for the next Save, which tries them again.
    bool Save();
    // True while changes wait for a successful Save (for a store kept in memory only: while
    // anything was changed at all, since none of it can reach a disk).
    bool HasUnsavedChanges() const;
    // Appends a text to the named queue and returns its id.
    int64_t Enqueue(const std::string& queue, std::string text);
    // The oldest `count` texts of the queue, oldest first.
    std::vector<QueuedText> OldestQueued(const std::string& queue, size_t count) const;
    // Removes these ids from the queue; ids it does not hold are ignored.
    void Dequeue(const std::string& queue, const std::vector<int64_t>& ids);
    size_t QueuedCount(const std::string& queue) const;

    // Where a damaged database was moved at open, or empty.
    const std::filesystem::path& MovedAsideTo() const { return m_movedAsideTo; }

    const std::filesystem::path& File() const { return m_file; }
    // False when the database could not be opened and the store keeps its values in memory only.
    bool IsPersistent() const { return m_db != nullptr; }

private:
    using Value = std::variant<int, float, std::string>;
    // Open and Load leave the reason of a failure in m_openError and whether the file's
    // content is damaged (rather than the file being out of reach) in m_damaged.
    bool Open();
    bool Load();
    bool OpenAndLoad();
    bool MoveDamagedFileAside();
    void Close();
    bool Commit();
    bool CommitQueues();
    void Set(const std::string& key, Value value);

    // A queue's changes since the last Save, and how many of its texts the file holds.
    struct QueueChanges
    {
        int64_t storedCount = -1; // read from the file on first use
        std::deque<QueuedText> appended;
        std::vector<int64_t> removed; // ids held by the file, sorted
    };
    QueueChanges& Changes(const std::string& queue) const;
    bool QueueHasStored(const std::string& queue, int64_t id) const;
    bool HasQueueChanges() const;
    // Takes the next block of queue ids from the file in a transaction of its own.
    bool ReserveQueueIds();

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_queueInsert = nullptr;
    sqlite3_stmt* m_queueDelete = nullptr;
    sqlite3_stmt* m_queueDeleteAll = nullptr;
    sqlite3_stmt* m_queueOldest = nullptr;
    sqlite3_stmt* m_queueCount = nullptr;
    sqlite3_stmt* m_queueHas = nullptr;
    std::map<std::string, Value> m_values;          // what readers see: committed plus pending
    std::map<std::string, std::optional<Value>> m_pending; // nullopt marks a deletion
    bool m_pendingDeleteAll = false;
    mutable std::map<std::string, QueueChanges> m_queues;
    int64_t m_nextQueuedId = 1;
    int64_t m_reservedQueueIdsUntil = 0; // ids below this are this process's alone
    bool m_reportedUnreservedIds = false;
    std::string m_openError;
    bool m_damaged = false;
    std::filesystem::path m_movedAsideTo;
    bool m_reportedMemoryOnly = false;
};
} // namespace engine
