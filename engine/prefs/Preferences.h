#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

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
    // Commits every change since the last Save in one transaction.
    void Save();

    const std::filesystem::path& File() const { return m_file; }

private:
    using Value = std::variant<int, float, std::string>;
    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    std::map<std::string, Value> m_values;          // what readers see: committed plus pending
    std::map<std::string, std::optional<Value>> m_pending; // nullopt marks a deletion
    bool m_pendingDeleteAll = false;
};
} // namespace engine
