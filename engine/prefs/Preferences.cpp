#include "engine/prefs/Preferences.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <system_error>

#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/loop/Time.h"

namespace engine
{
namespace
{
// The table other tools may read; its text is part of the file format.
constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
    "('int','float','text')), value)";
constexpr const char* UPSERT_SQL =
    "INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* DELETE_ALL_SQL = "DELETE FROM prefs";
constexpr const char* SELECT_SQL = "SELECT key, kind, value FROM prefs";
// A second instance of the game may hold the write lock for a moment; wait rather than fail.
constexpr int BUSY_TIMEOUT_MS = 1000;

std::unique_ptr<Preferences>& SharedSlot()
{
    static std::unique_ptr<Preferences> shared;
    return shared;
}

std::string ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}
} // namespace

Preferences::Preferences(const std::filesystem::path& databaseFile) : m_file(databaseFile)
{
    if (OpenAndLoad()) return;
    if (m_damaged)
    {
        const std::string reason = m_openError;
        if (MoveDamagedFileAside() && OpenAndLoad())
        {
            Log::Warning("preferences: " + m_file.string() + " is damaged (" + reason + "); it is kept as " +
                         m_movedAsideTo.string() + " and a fresh store is started");
            return;
        }
    }
    Log::Error("preferences: cannot use " + m_file.string() + " (" + m_openError +
               "); keeping values in memory only, nothing of this session will be saved");
}

bool Preferences::OpenAndLoad()
{
    m_openError.clear();
    m_damaged = false;
    m_values.clear();
    if (Open() && Load()) return true;
    Close();
    m_values.clear();
    return false;
}

bool Preferences::MoveDamagedFileAside()
{
    // Compact UTC time, so names sort by when the damage was found.
    const std::time_t seconds = static_cast<std::time_t>(Clock::UtcNowMilliseconds() / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::filesystem::path aside = m_file;
    aside += std::string(".damaged-") + stamp;
    for (int n = 2; std::filesystem::exists(aside); ++n)
    {
        aside = m_file;
        aside += std::string(".damaged-") + stamp + "-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(m_file, aside, error);
    if (error)
    {
        m_openError += "; cannot move it aside: " + error.message();
        return false;
    }
    // The journal files belong to the damaged content; a fresh database must not replay them.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
    {
        std::filesystem::path journal = m_file;
        journal += suffix;
        std::filesystem::path journalAside = aside;
        journalAside += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(journal, ignored)) std::filesystem::rename(journal, journalAside, ignored);
    }
    m_movedAsideTo = aside;
    return true;
}

Preferences::~Preferences() { Close(); }

Preferences& Preferences::Shared()
{
    auto& shared = SharedSlot();
    if (!shared) shared = std::make_unique<Preferences>(Application::PersistentDataPath() / "prefs.db");
    return *shared;
}

void Preferences::ResetShared() { SharedSlot().reset(); }

bool Preferences::Open()
{
    auto fail = [this](const std::string& what) {
        const int code = m_db != nullptr ? sqlite3_errcode(m_db) : SQLITE_NOMEM;
        m_openError = "cannot " + what + " it: " + (m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory");
        // Content that is not a database, or a damaged one; anything else (no access, busy, a
        // folder in the way) is left where it is.
        m_damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        return false;
    };

    std::error_code ignored;
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), ignored);

    if (sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail("open");
    sqlite3_busy_timeout(m_db, BUSY_TIMEOUT_MS);

    // A damaged or foreign file shows itself on the first statement that reads its header.
    sqlite3_stmt* journal = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA journal_mode=WAL", -1, &journal, nullptr) != SQLITE_OK)
        return fail("read");
    int rc = sqlite3_step(journal);
    std::string mode = rc == SQLITE_ROW ? ColumnText(journal, 0) : std::string();
    sqlite3_finalize(journal);
    if (rc != SQLITE_ROW) return fail("read");
    if (mode != "wal")
        Log::Warning("preferences: " + m_file.string() + " uses journal mode '" + mode + "' instead of wal");

    // A file cut short can still have a readable header and table; the check reads every page
    // (a few of them: the store is small), so a half file is found here and not by a later save.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return fail("check");
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : std::string();
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail("check");
    if (verdict != "ok")
    {
        m_openError = "its integrity check says: " + verdict;
        m_damaged = true;
        return false;
    }

    if (sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("configure");
    if (sqlite3_exec(m_db, CREATE_TABLE_SQL, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("create the table in");
    if (sqlite3_prepare_v2(m_db, UPSERT_SQL, -1, &m_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, DELETE_SQL, -1, &m_delete, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, DELETE_ALL_SQL, -1, &m_deleteAll, nullptr) != SQLITE_OK)
        return fail("prepare statements for");
    return true;
}

bool Preferences::Load()
{
    sqlite3_stmt* select = nullptr;
    auto fail = [this]() {
        const int code = sqlite3_errcode(m_db);
        m_openError = std::string("cannot read it: ") + sqlite3_errmsg(m_db);
        m_damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        return false;
    };
    if (sqlite3_prepare_v2(m_db, SELECT_SQL, -1, &select, nullptr) != SQLITE_OK) return fail();
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW)
    {
        std::string key = ColumnText(select, 0);
        std::string kind = ColumnText(select, 1);
        int type = sqlite3_column_type(select, 2);
        if (kind == "int" && type == SQLITE_INTEGER)
        {
            sqlite3_int64 value = sqlite3_column_int64(select, 2);
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            {
                m_values[key] = static_cast<int>(value);
                continue;
            }
        }
        else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER))
        {
            m_values[key] = static_cast<float>(sqlite3_column_double(select, 2));
            continue;
        }
        else if (kind == "float" && type == SQLITE_NULL)
        {
            // SQLite keeps a NaN as NULL; NULL is only ever written for one.
            m_values[key] = std::numeric_limits<float>::quiet_NaN();
            continue;
        }
        else if (kind == "text" && type != SQLITE_NULL)
        {
            m_values[key] = ColumnText(select, 2);
            continue;
        }
        // Someone else wrote this row; leave it on disk untouched and do not guess its value.
        Log::Warning("preferences: ignoring row '" + key + "' of kind '" + kind + "' with an unexpected value in " +
                     m_file.string());
    }
    if (rc != SQLITE_DONE)
    {
        fail();
        sqlite3_finalize(select);
        return false;
    }
    sqlite3_finalize(select);
    return true;
}

void Preferences::Close()
{
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_finalize(m_deleteAll);
    m_upsert = m_delete = m_deleteAll = nullptr;
    if (m_db != nullptr) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

int Preferences::GetInt(const std::string& key, int defaultValue) const
{
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const
{
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const
{
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void Preferences::Set(const std::string& key, Value value)
{
    m_values[key] = value;
    m_pending[key] = std::move(value);
}

void Preferences::SetInt(const std::string& key, int value) { Set(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Set(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool Preferences::HasKey(const std::string& key) const { return m_values.count(key) != 0; }

void Preferences::DeleteKey(const std::string& key)
{
    m_values.erase(key);
    m_pending[key] = std::nullopt;
}

void Preferences::DeleteAll()
{
    m_values.clear();
    m_pending.clear();
    m_pendingDeleteAll = true;
}

bool Preferences::HasUnsavedChanges() const { return m_pendingDeleteAll || !m_pending.empty(); }

bool Preferences::Save()
{
    if (!HasUnsavedChanges()) return true;
    if (m_db == nullptr)
    {
        // Said once at open, and once more at the first save that has something to lose.
        if (!m_reportedMemoryOnly)
            Log::Error("preferences: cannot save to " + m_file.string() + ": the store is kept in memory only");
        m_reportedMemoryOnly = true;
        return false;
    }
    if (Commit())
    {
        m_pending.clear();
        m_pendingDeleteAll = false;
        return true;
    }
    Log::Error("preferences: cannot save to " + m_file.string() + ": " + sqlite3_errmsg(m_db) +
               "; the next save tries again");
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool Preferences::Commit()
{
    // IMMEDIATE takes the write lock up front, so a busy file fails here and not halfway.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;

    auto run = [](sqlite3_stmt* statement) {
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    };

    if (m_pendingDeleteAll && !run(m_deleteAll)) return false;
    for (const auto& [key, change] : m_pending)
    {
        if (!change)
        {
            sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (!run(m_delete)) return false;
            continue;
        }
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&*change))
        {
            sqlite3_bind_text(m_upsert, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int64(m_upsert, 3, *i);
        }
        else if (const float* f = std::get_if<float>(&*change))
        {
            sqlite3_bind_text(m_upsert, 2, "float", 5, SQLITE_STATIC);
            sqlite3_bind_double(m_upsert, 3, static_cast<double>(*f));
        }
        else
        {
            const std::string& text = std::get<std::string>(*change);
            sqlite3_bind_text(m_upsert, 2, "text", 4, SQLITE_STATIC);
            sqlite3_bind_text64(m_upsert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (!run(m_upsert)) return false;
    }
    return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}
} // namespace engine
