#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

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
class Preferences
{
public:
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
    void Set(const std::string& key, Value value);

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    std::map<std::string, Value> m_values;          // what readers see: committed plus pending
    std::map<std::string, std::optional<Value>> m_pending; // nullopt marks a deletion
    bool m_pendingDeleteAll = false;
    std::string m_openError;
    bool m_damaged = false;
    std::filesystem::path m_movedAsideTo;
    bool m_reportedMemoryOnly = false;
};
} // namespace engine
