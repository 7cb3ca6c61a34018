/*
 * Loads every usable value row into memory at construction, answers reads from that copy, and
 * touches the stored values again only when Save commits. A change goes both into the map readers
 * see and into a pending map, which Commit replays inside one transaction. Queued texts stay in
 * the file instead: each queue keeps only its appended texts, its removed ids and a stored count,
 * and reads merge these with the rows on disk. A pending delete-all hides the stored queue rows at
 * once and is executed before the other changes at Save. With no usable database m_db is null, and
 * the same maps serve as a memory-only store.
 */
#include "engine/prefs/Preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <unordered_set>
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
// The key is the primary key, so setting an int key to a text later replaces its one row, kind
// included.
constexpr const char* UPSERT_SQL =
    "INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* DELETE_ALL_SQL = "DELETE FROM prefs";
constexpr const char* SELECT_SQL = "SELECT key, kind, value FROM prefs";
// Queued texts live in their own table and are never loaded whole.
constexpr const char* CREATE_QUEUE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS queued(queue TEXT NOT NULL, id INTEGER NOT NULL, text TEXT NOT NULL, "
    "PRIMARY KEY (queue, id))";
constexpr const char* QUEUE_INSERT_SQL = "INSERT INTO queued(queue, id, text) VALUES (?1, ?2, ?3)";
constexpr const char* QUEUE_DELETE_SQL = "DELETE FROM queued WHERE queue = ?1 AND id = ?2";
constexpr const char* QUEUE_DELETE_ALL_SQL = "DELETE FROM queued";
// The primary key (queue, id) already gives this order, so the limit reads just the head of the
// queue without sorting the rest.
constexpr const char* QUEUE_OLDEST_SQL = "SELECT id, text FROM queued WHERE queue = ?1 ORDER BY id LIMIT ?2";
constexpr const char* QUEUE_COUNT_SQL = "SELECT count(*) FROM queued WHERE queue = ?1";
constexpr const char* QUEUE_HAS_SQL = "SELECT 1 FROM queued WHERE queue = ?1 AND id = ?2";
// Spans all queues, so ids are unique across the file and not just within one queue. On an empty
// table it still returns one row, holding NULL.
constexpr const char* QUEUE_MAX_ID_SQL = "SELECT max(id) FROM queued";
// Queue ids are handed out in blocks reserved in the file, so two processes sharing it (a second
// instance of the game) never give the same id to different texts.
constexpr const char* CREATE_QUEUE_IDS_SQL = "CREATE TABLE IF NOT EXISTS queue_ids(next INTEGER NOT NULL)";
// The outer max has two arguments and picks the larger. With both tables empty that is max(1, 0 +
// 1) = 1; with a stored next of 4097 and a largest queued id of 10 it is 4097.
constexpr const char* QUEUE_NEXT_ID_SQL =
    "SELECT max(coalesce((SELECT max(next) FROM queue_ids), 1), coalesce((SELECT max(id) FROM queued), 0) + 1)";
// Ids of a block left unused when the process ends are skipped. The gaps do no harm, since only
// the order of ids counts.
constexpr int64_t QUEUE_ID_BLOCK = 4096;
// The page cache is what SQLite keeps of the file in memory. The values are loaded whole anyway
// and queued texts are read once each, so a small cache costs no speed and keeps the heap from
// growing with the file.
constexpr const char* CACHE_SIZE_SQL = "PRAGMA cache_size=-256";
// A second instance of the game may hold the write lock for a moment; wait rather than fail.
constexpr int BUSY_TIMEOUT_MS = 1000;

// The one slot behind Shared and ResetShared, created on first call so that it does not depend on
// the order of static initialisation.
std::unique_ptr<Preferences>& SharedSlot()
{
    static std::unique_ptr<Preferences> shared;
    return shared;
}

std::string ColumnText(sqlite3_stmt* statement, int column)
{
    // The text must be fetched before its byte count, because fetching may convert the value to
    // UTF-8 and change its length. Using the count keeps zero bytes inside a text; NULL becomes an
    // empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Runs a statement that returns no rows and makes it ready for its next bindings.
bool RunOnce(sqlite3_stmt* statement)
{
    // The step's result is kept while the statement is reset, on failure too. Clearing the
    // bindings drops pointers to caller strings that were bound as SQLITE_STATIC and may soon be
    // gone.
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}
} // namespace

// Tries the file at most twice: a second attempt follows only when the first found damaged content
// and the file could be renamed. Failure does not throw; it leaves a store without a database.
Preferences::Preferences(const std::filesystem::path& databaseFile) : m_file(databaseFile)
{
    if (OpenAndLoad()) return;
    if (m_damaged)
    {
        // Copied because the second OpenAndLoad clears m_openError before the warning is written.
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

// Starts from a blank state so that it can run again after a failed attempt, and leaves either a
// complete store or an empty one with m_db null.
bool Preferences::OpenAndLoad()
{
    m_openError.clear();
    m_damaged = false;
    m_values.clear();
    m_queues.clear();
    m_nextQueuedId = 1;
    m_reservedQueueIdsUntil = 0;
    // Load needs the connection made by Open, so it runs only after Open succeeded.
    if (Open() && Load()) return true;
    // Open and Load return early without tidying up, so half-made handles are released here. Rows
    // read before the failure are dropped below, while m_openError and m_damaged survive for the
    // constructor.
    Close();
    m_values.clear();
    m_queues.clear();
    m_nextQueuedId = 1;
    return false;
}

// Relies on OpenAndLoad having closed the connection, so SQLite no longer holds the file under its
// old name.
bool Preferences::MoveDamagedFileAside()
{
    // Compact UTC time, so names sort by when the damage was found.
    const std::time_t seconds = static_cast<std::time_t>(Clock::UtcNowMilliseconds() / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The stamp is 8 date digits, T, 6 time digits and Z: 16 characters and a terminating zero,
    // well within the buffer.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::filesystem::path aside = m_file;
    aside += std::string(".damaged-") + stamp;
    // A rename can replace an existing file, so a free name is searched for first. A second
    // damaged file within the same second gets the suffix "-2".
    for (int n = 2; std::filesystem::exists(aside); ++n)
    {
        aside = m_file;
        aside += std::string(".damaged-") + stamp + "-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(m_file, aside, error);
    if (error)
    {
        // Added to the first reason, so the constructor's final error tells both why the file was
        // unusable and why it stayed in place.
        m_openError += "; cannot move it aside: " + error.message();
        return false;
    }
    // The journal files belong to the damaged content; a fresh database must not replay them.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
    {
        std::filesystem::path journal = m_file;
        journal += suffix;
        // SQLite looks for a journal under the database's full name plus the suffix, so the moved
        // file keeps its journals beside it under matching names.
        std::filesystem::path journalAside = aside;
        journalAside += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(journal, ignored)) std::filesystem::rename(journal, journalAside, ignored);
    }
    m_movedAsideTo = aside;
    return true;
}

// Does not save: changes still pending at this point are dropped.
Preferences::~Preferences() { Close(); }

Preferences& Preferences::Shared()
{
    // The returned reference is valid until ResetShared destroys the object, so callers should not
    // keep it across a reset.
    auto& shared = SharedSlot();
    if (!shared) shared = std::make_unique<Preferences>(Application::PersistentDataPath() / "prefs.db");
    return *shared;
}

void Preferences::ResetShared() { SharedSlot().reset(); }

// Brings the connection to the point where every prepared statement is ready and m_nextQueuedId
// lies above the stored ids. Any early return leaves its handles to Close, which OpenAndLoad
// calls.
bool Preferences::Open()
{
    auto fail = [this](const std::string& what) {
        // sqlite3_open_v2 yields a handle even when it fails, except when it cannot allocate one,
        // so a null handle means out of memory.
        const int code = m_db != nullptr ? sqlite3_errcode(m_db) : SQLITE_NOMEM;
        m_openError = "cannot " + what + " it: " + (m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory");
        // Content that is not a database, or a damaged one; anything else (no access, busy, a
        // folder in the way) is left where it is.
        m_damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        return false;
    };

    // The result is ignored because a folder that could not be made lets the open below fail, and
    // that failure is reported.
    std::error_code ignored;
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), ignored);

    if (sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail("open");
    // Set before the first statement so that the journal switch and the checks below also wait for
    // another process.
    sqlite3_busy_timeout(m_db, BUSY_TIMEOUT_MS);

    // A damaged or foreign file shows itself on the first statement that reads its header.
    sqlite3_stmt* journal = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA journal_mode=WAL", -1, &journal, nullptr) != SQLITE_OK)
        return fail("read");
    int rc = sqlite3_step(journal);
    // Copied before finalize, which frees the text the column pointer refers to.
    std::string mode = rc == SQLITE_ROW ? ColumnText(journal, 0) : std::string();
    sqlite3_finalize(journal);
    if (rc != SQLITE_ROW) return fail("read");
    // Only a warning, because transactions also work in the other journal modes.
    if (mode != "wal")
        Log::Warning("preferences: " + m_file.string() + " uses journal mode '" + mode + "' instead of wal");

    // A file cut short can still have a readable header and table; the check reads every page
    // (a few of them: the store is small), so a half file is found here and not by a later save.
    sqlite3_stmt* check = nullptr;
    // The check reports damage as ordinary rows and not as an error code, so m_damaged is set by
    // hand below. Only the first row is read: it is "ok" or the first problem found.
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

    // In WAL mode this syncs the log at each commit, which is what lets Save report that changes
    // are on disk.
    if (sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("configure");
    // A negative cache size counts KiB rather than pages, so this allows about 256 KiB.
    if (sqlite3_exec(m_db, CACHE_SIZE_SQL, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("configure");
    // The tables must exist before the statements below are prepared, since preparing resolves
    // table and column names.
    if (sqlite3_exec(m_db, CREATE_TABLE_SQL, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_db, CREATE_QUEUE_TABLE_SQL, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_db, CREATE_QUEUE_IDS_SQL, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("create the tables in");
    if (sqlite3_prepare_v2(m_db, UPSERT_SQL, -1, &m_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, DELETE_SQL, -1, &m_delete, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, DELETE_ALL_SQL, -1, &m_deleteAll, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, QUEUE_INSERT_SQL, -1, &m_queueInsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, QUEUE_DELETE_SQL, -1, &m_queueDelete, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, QUEUE_DELETE_ALL_SQL, -1, &m_queueDeleteAll, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, QUEUE_OLDEST_SQL, -1, &m_queueOldest, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, QUEUE_COUNT_SQL, -1, &m_queueCount, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, QUEUE_HAS_SQL, -1, &m_queueHas, nullptr) != SQLITE_OK)
        return fail("prepare statements for");

    sqlite3_stmt* maxId = nullptr;
    if (sqlite3_prepare_v2(m_db, QUEUE_MAX_ID_SQL, -1, &maxId, nullptr) != SQLITE_OK) return fail("read");
    rc = sqlite3_step(maxId);
    // With no queued texts the value is NULL and the id stays at 1; a largest id of 41 gives 42.
    // This is only a starting point, as ReserveQueueIds may raise it further.
    if (rc == SQLITE_ROW && sqlite3_column_type(maxId, 0) == SQLITE_INTEGER)
        m_nextQueuedId = std::max<int64_t>(1, sqlite3_column_int64(maxId, 0) + 1);
    sqlite3_finalize(maxId);
    if (rc != SQLITE_ROW) return fail("read");
    return true;
}

// Accepts a row only when its kind and SQLite's storage type agree. A row that does not fit is
// skipped with a warning and its key reads as absent.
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
        // The type is asked for before the value is read, because a converting read makes it
        // undefined. The value column has no declared type, so SQLite keeps each value in the form
        // it was bound in.
        int type = sqlite3_column_type(select, 2);
        if (kind == "int" && type == SQLITE_INTEGER)
        {
            sqlite3_int64 value = sqlite3_column_int64(select, 2);
            // SQLite integers have 64 bits. A value such as 3000000000 fails this test and falls
            // through to the warning instead of being cut to an int.
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            {
                m_values[key] = static_cast<int>(value);
                continue;
            }
        }
        else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER))
        {
            // A whole number is accepted as well, so a 2 written by another tool loads as 2.0.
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
            // A number stored under kind "text" is converted, so 5 loads as "5".
            m_values[key] = ColumnText(select, 2);
            continue;
        }
        // Someone else wrote this row; leave it on disk untouched and do not guess its value.
        Log::Warning("preferences: ignoring row '" + key + "' of kind '" + kind + "' with an unexpected value in " +
                     m_file.string());
    }
    // The loop also ends on a read error. Treating that as the end of the table would pass off a
    // partial load as complete.
    if (rc != SQLITE_DONE)
    {
        // Called for what it records; it must run while the connection still holds the error of
        // the failed step.
        fail();
        sqlite3_finalize(select);
        return false;
    }
    sqlite3_finalize(select);
    return true;
}

// Works on a half-opened store and when called twice, since finalizing a null statement does
// nothing. Statements go before the connection, which would otherwise linger until the last of
// them is finalized.
void Preferences::Close()
{
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_finalize(m_deleteAll);
    m_upsert = m_delete = m_deleteAll = nullptr;
    for (sqlite3_stmt** statement :
         {&m_queueInsert, &m_queueDelete, &m_queueDeleteAll, &m_queueOldest, &m_queueCount, &m_queueHas})
    {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (m_db != nullptr) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// Values are not converted between kinds: a key last set as a float 2.0 returns the default here,
// just like a missing key. GetFloat and GetString follow the same rule.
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

// The copy must come before the move. Setting a key several times between saves keeps just the
// last value, so Save writes one row for it.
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
    // The deletion is recorded even if the key was never stored, as deleting no row succeeds.
    // Merely dropping the pending entry would let a stored row return at the next load.
    m_pending[key] = std::nullopt;
}

// Earlier pending changes are dropped because the wipe supersedes them; later ones gather anew and
// are applied after it. The stored counts stay as they are, since the file still holds its rows
// until Save, and queue reads consult the flag instead.
void Preferences::DeleteAll()
{
    m_values.clear();
    m_pending.clear();
    for (auto& [name, changes] : m_queues)
    {
        changes.appended.clear();
        changes.removed.clear();
    }
    m_pendingDeleteAll = true;
}

bool Preferences::HasUnsavedChanges() const
{
    return m_pendingDeleteAll || !m_pending.empty() || HasQueueChanges();
}

bool Preferences::HasQueueChanges() const
{
    // Merely reading a queue creates its entry in m_queues, so a non-empty map does not mean that
    // something changed.
    for (const auto& [name, changes] : m_queues)
        if (!changes.appended.empty() || !changes.removed.empty()) return true;
    return false;
}

// Finds or creates the queue's entry and counts its stored texts on first use. It is const for the
// readers' sake, which is why m_queues is mutable; references to map entries stay valid when other
// queues are added.
Preferences::QueueChanges& Preferences::Changes(const std::string& queue) const
{
    QueueChanges& changes = m_queues[queue];
    if (changes.storedCount >= 0) return changes;
    // Set before the query so that a memory-only store or a failed count leaves 0 rather than -1,
    // and the file is not asked again.
    changes.storedCount = 0;
    if (m_db == nullptr) return changes;
    sqlite3_bind_text(m_queueCount, 1, queue.data(), static_cast<int>(queue.size()), SQLITE_STATIC);
    if (sqlite3_step(m_queueCount) == SQLITE_ROW)
        changes.storedCount = sqlite3_column_int64(m_queueCount, 0);
    else
        Log::Error("preferences: cannot count the queue '" + queue + "' in " + m_file.string() + ": " +
                   sqlite3_errmsg(m_db));
    sqlite3_reset(m_queueCount);
    sqlite3_clear_bindings(m_queueCount);
    return changes;
}

bool Preferences::QueueHasStored(const std::string& queue, int64_t id) const
{
    // A pending delete-all makes stored rows count as gone already, although they are still in the
    // file.
    if (m_db == nullptr || m_pendingDeleteAll) return false;
    sqlite3_bind_text(m_queueHas, 1, queue.data(), static_cast<int>(queue.size()), SQLITE_STATIC);
    sqlite3_bind_int64(m_queueHas, 2, id);
    bool found = sqlite3_step(m_queueHas) == SQLITE_ROW;
    sqlite3_reset(m_queueHas);
    sqlite3_clear_bindings(m_queueHas);
    return found;
}

bool Preferences::ReserveQueueIds()
{
    // Autocommit is off inside an open transaction, where the BEGIN below would fail.
    if (m_db == nullptr || !sqlite3_get_autocommit(m_db)) return false;
    // The write lock is taken before the read, so two processes cannot both read the same next id
    // and claim the same block.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    int64_t next = 0;
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(m_db, QUEUE_NEXT_ID_SQL, -1, &read, nullptr) == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW)
        next = sqlite3_column_int64(read, 0);
    // Finalized on both paths before the transaction ends. If the read failed, next is still 0 and
    // the test below rolls back.
    sqlite3_finalize(read);
    // In a new file this is max(1, 1) + 4096 = 4097, giving this process ids 1 to 4096; the next
    // process reads 4097 and gets 4097 to 8192. m_nextQueuedId takes part because ids may already
    // have been handed out without a reservation.
    const int64_t until = std::max(next, m_nextQueuedId) + QUEUE_ID_BLOCK;
    const std::string write = "DELETE FROM queue_ids; INSERT INTO queue_ids(next) VALUES (" + std::to_string(until) + ")";
    if (next <= 0 || sqlite3_exec(m_db, write.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // The counters move only after the commit, so a failed reservation leaves them untouched.
    m_nextQueuedId = until - QUEUE_ID_BLOCK;
    m_reservedQueueIdsUntil = until;
    return true;
}

int64_t Preferences::Enqueue(const std::string& queue, std::string text)
{
    // A used-up block triggers a new reservation, and while reserving fails it is tried again at
    // each call. The flag comes last in the condition, so it silences repeated warnings without
    // stopping the attempts.
    if (m_db != nullptr && m_nextQueuedId >= m_reservedQueueIdsUntil && !ReserveQueueIds() && !m_reportedUnreservedIds)
    {
        // Ids then go on from the largest this process knows; only a second process writing the
        // same queue at the same time could meet one of them.
        m_reportedUnreservedIds = true;
        Log::Warning("preferences: cannot reserve queue ids in " + m_file.string() + ": " + sqlite3_errmsg(m_db));
    }
    const int64_t id = m_nextQueuedId++;
    Changes(queue).appended.push_back({id, std::move(text)});
    return id;
}

std::vector<Preferences::QueuedText> Preferences::OldestQueued(const std::string& queue, size_t count) const
{
    std::vector<QueuedText> oldest;
    const QueueChanges& changes = Changes(queue);
    if (count == 0) return oldest;
    // Stored texts come first: every appended id is larger than every stored one.
    if (m_db != nullptr && !m_pendingDeleteAll && changes.storedCount > 0)
    {
        // Any of the first stored rows may be pending removal, so the query asks for that many
        // more: for 10 texts with 3 removed, 13 rows are enough. The sum is capped at the largest
        // int.
        const size_t wanted = std::min<size_t>(count + changes.removed.size(), size_t(std::numeric_limits<int>::max()));
        sqlite3_bind_text(m_queueOldest, 1, queue.data(), static_cast<int>(queue.size()), SQLITE_STATIC);
        sqlite3_bind_int64(m_queueOldest, 2, static_cast<sqlite3_int64>(wanted));
        int rc;
        while (oldest.size() < count && (rc = sqlite3_step(m_queueOldest)) == SQLITE_ROW)
        {
            const int64_t id = sqlite3_column_int64(m_queueOldest, 0);
            // The binary search depends on removed being sorted, which Dequeue maintains.
            if (!std::binary_search(changes.removed.begin(), changes.removed.end(), id))
                oldest.push_back({id, ColumnText(m_queueOldest, 1)});
        }
        // With fewer texts than asked for, the loop can only have ended on a step's result, so rc
        // is set whenever it is read here.
        if (oldest.size() < count && rc != SQLITE_DONE)
            Log::Error("preferences: cannot read the queue '" + queue + "' in " + m_file.string() + ": " +
                       sqlite3_errmsg(m_db));
        // The loop may stop before the last row, and a statement left midway would keep its read
        // transaction open.
        sqlite3_reset(m_queueOldest);
        sqlite3_clear_bindings(m_queueOldest);
    }
    for (const auto& appended : changes.appended)
    {
        if (oldest.size() >= count) break;
        oldest.push_back(appended);
    }
    return oldest;
}

// Splits the ids by where their texts live. With 8 and 9 appended and 3 stored, removing {3, 8, 8,
// 99} drops 8 from memory, records 3 for deletion at Save and ignores 99.
void Preferences::Dequeue(const std::string& queue, const std::vector<int64_t>& ids)
{
    if (ids.empty()) return;
    QueueChanges& changes = Changes(queue);
    std::unordered_set<int64_t> gone(ids.begin(), ids.end());
    auto& appended = changes.appended;
    // The predicate also takes each matched id out of gone, so only ids not found in memory are
    // looked up in the file. A text dequeued before its first Save is never written.
    appended.erase(std::remove_if(appended.begin(), appended.end(),
                                  [&](const QueuedText& text) { return gone.erase(text.id) > 0; }),
                   appended.end());
    for (int64_t id : gone)
    {
        auto at = std::lower_bound(changes.removed.begin(), changes.removed.end(), id);
        // removed must hold only stored ids, each once, because QueuedCount and Save subtract its
        // size from the stored count. The cheap duplicate test comes before the query.
        if ((at == changes.removed.end() || *at != id) && QueueHasStored(queue, id)) changes.removed.insert(at, id);
    }
}

size_t Preferences::QueuedCount(const std::string& queue) const
{
    const QueueChanges& changes = Changes(queue);
    // With 10 stored, 3 removed and 2 appended the queue counts 10 - 3 + 2 = 9.
    const int64_t stored = m_pendingDeleteAll ? 0 : changes.storedCount - int64_t(changes.removed.size());
    return size_t(std::max<int64_t>(0, stored)) + changes.appended.size();
}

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
        for (auto& [name, changes] : m_queues)
        {
            // The counts are carried forward by arithmetic instead of a new query. This needs the
            // delete-all flag, which is therefore cleared only after the loop.
            const int64_t before = m_pendingDeleteAll ? 0 : changes.storedCount;
            changes.storedCount = before - int64_t(changes.removed.size()) + int64_t(changes.appended.size());
            changes.appended.clear();
            changes.removed.clear();
        }
        m_pending.clear();
        m_pendingDeleteAll = false;
        return true;
    }
    // Logged before the rollback, which would replace the connection's error message.
    Log::Error("preferences: cannot save to " + m_file.string() + ": " + sqlite3_errmsg(m_db) +
               "; the next save tries again");
    // SQLite ends the transaction itself on some errors, and a failed BEGIN never starts one;
    // autocommit tells whether one is still open. Left open, it would make the next BEGIN fail.
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Returns at the first failure with the transaction possibly open and leaves the pending changes
// alone; Save does the rollback and clears them on success.
bool Preferences::Commit()
{
    // IMMEDIATE takes the write lock up front, so a busy file fails here and not halfway.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;

    // Must precede the loop, or it would wipe values that were set after DeleteAll.
    if (m_pendingDeleteAll && !RunOnce(m_deleteAll)) return false;
    for (const auto& [key, change] : m_pending)
    {
        if (!change)
        {
            sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (!RunOnce(m_delete)) return false;
            continue;
        }
        // The bindings point into the pending map without copying; that holds because RunOnce
        // executes and clears them before the map can change.
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&*change))
        {
            sqlite3_bind_text(m_upsert, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int64(m_upsert, 3, *i);
        }
        else if (const float* f = std::get_if<float>(&*change))
        {
            sqlite3_bind_text(m_upsert, 2, "float", 5, SQLITE_STATIC);
            // Every finite float fits a double exactly, so Load gets the same value back.
            sqlite3_bind_double(m_upsert, 3, static_cast<double>(*f));
        }
        else
        {
            const std::string& text = std::get<std::string>(*change);
            sqlite3_bind_text(m_upsert, 2, "text", 4, SQLITE_STATIC);
            sqlite3_bind_text64(m_upsert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (!RunOnce(m_upsert)) return false;
    }
    // Runs before COMMIT so that values and queue changes reach the file together or not at all.
    if (!CommitQueues()) return false;
    return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Preferences::CommitQueues()
{
    // After DeleteAll no id enters a removed list until the next Save, because QueueHasStored then
    // answers false. Only texts appended since then are written below.
    if (m_pendingDeleteAll && !RunOnce(m_queueDeleteAll)) return false;
    for (const auto& [queue, changes] : m_queues)
    {
        for (int64_t id : changes.removed)
        {
            sqlite3_bind_text(m_queueDelete, 1, queue.data(), static_cast<int>(queue.size()), SQLITE_STATIC);
            sqlite3_bind_int64(m_queueDelete, 2, id);
            if (!RunOnce(m_queueDelete)) return false;
        }
        for (const auto& appended : changes.appended)
        {
            sqlite3_bind_text(m_queueInsert, 1, queue.data(), static_cast<int>(queue.size()), SQLITE_STATIC);
            sqlite3_bind_int64(m_queueInsert, 2, appended.id);
            sqlite3_bind_text64(m_queueInsert, 3, appended.text.data(), appended.text.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
            if (!RunOnce(m_queueInsert)) return false;
        }
    }
    return true;
}
} // namespace engine
