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
    // Commits every change since the last Save in one transaction. When the commit fails the
    // error is logged, nothing of it reaches the file and the changes stay pending for the
    // next Save.
    void Save();
    // True while changes wait for a successful Save (always false for a store kept in memory
    // only, which has nowhere to commit to).
    bool HasUnsavedChanges() const;

    const std::filesystem::path& File() const { return m_file; }
    // False when the database could not be opened and the store keeps its values in memory only.
    bool IsPersistent() const { return m_db != nullptr; }

private:
    using Value = std::variant<int, float, std::string>;
    bool Open();
    bool Load();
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
};
} // namespace engine
