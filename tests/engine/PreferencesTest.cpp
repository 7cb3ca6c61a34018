/*
 * Exercises the Preferences store, its typed values and its named queues of texts, against real
 * SQLite files in a temporary folder. The usual path is to change a store, save it or leave it
 * unsaved, then open another Preferences on the same file to see what was committed. The fixture
 * supplies the folder, a file path and a record of logged errors. Failures are produced for real:
 * a forked child is killed, a file is damaged, a folder takes the file's place, or a second
 * connection holds SQLite's write lock.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace
{
class PreferencesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_file = m_dir / "prefs.db";
        // The listener captures this and appends to m_errors, so it must be removed before the
        // fixture is destroyed.
        m_logToken = Log::AddListener([this](Log::Level level, const std::string& text) {
            if (level == Log::Level::Error) m_errors.push_back(text);
        });
    }
    void TearDown() override
    {
        Log::RemoveListener(m_logToken);
    }

    // Runs body in a child process that then kills itself with SIGKILL, as a crash would.
    template <typename Body>
    void RunAndKill(Body body)
    {
        // The child works on a copy of the parent's memory, so what body does can reach the parent
        // through the file system but not through variables.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            body();
            // SIGKILL cannot be caught, so no exit handler and no fixture destructor runs in the
            // child. Objects local to body are already destroyed by now.
            raise(SIGKILL);
            _exit(0); // not reached
        }
        int status = 0;
        // Waiting here makes sure the child is gone, and its file locks with it, before the caller
        // opens the file again.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WTERMSIG has a meaning only when this holds, so the order of the two checks matters.
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
    }

    // Members are initialised in the order they are declared: m_folder must stay above m_dir,
    // which is built from its path.
    testing_support::TempFolder m_folder{"dartline-prefs"};
    const std::filesystem::path m_dir = m_folder.Path();
    std::filesystem::path m_file;
    std::vector<std::string> m_errors;
    int m_logToken = 0;
};

// Binary mode keeps the bytes untranslated, which the byte-for-byte comparison of damaged files
// needs. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool HaveSqliteTool() { return std::system("command -v sqlite3 >/dev/null 2>&1") == 0; }

// The command goes through the shell, so callers must quote paths and SQL themselves. It returns
// standard output only, and an empty string if the pipe cannot be opened.
std::string RunTool(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[512];
    // fread gives a short count at the end of the output and then 0; appending exactly n bytes
    // means the buffer needs no terminator.
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
    return output;
}
} // namespace

TEST_F(PreferencesTest, ValuesRoundTripThroughTheFile)
{
    // 1 << 20 is 1,048,576 characters, far more than fits in one database page.
    const std::string longText(1 << 20, 'x');
    const std::vector<std::pair<std::string, int>> ints{{"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"neg", -42}};
    // Covers a value exact in binary (0.5), one that is rounded (1/3), the largest float, the
    // smallest subnormal, and the special values that text or SQL conversions tend to lose.
    const std::vector<std::pair<std::string, float>> floats{
        {"half", 0.5f}, {"third", 1.0f / 3.0f}, {"big", FLT_MAX}, {"tiny", FLT_TRUE_MIN}, {"negzero", -0.0f},
        {"inf", INFINITY}, {"nan", NAN}};
    const std::vector<std::pair<std::string, std::string>> texts{
        {"empty", ""},
        {"quotes", "it's \"quoted\" `back`"},
        {"injection", "'); DROP TABLE prefs; --"},
        {"unicode", "Grüße, 日本語, emoji \xF0\x9F\x8E\xAF, \xE2\x80\xAE rtl"},
        {"newlines", "line one\nline two\r\n\ttab"},
        {"long", longText},
        {"ключ with 'quote'", "the key itself is unusual"},
    };
    {
        // The inner scope closes this store before the next one opens, so the values checked below
        // come from the file and not from memory.
        Preferences prefs(m_file);
        ASSERT_TRUE(prefs.IsPersistent());
        for (auto& [k, v] : ints) prefs.SetInt("i." + k, v);
        for (auto& [k, v] : floats) prefs.SetFloat("f." + k, v);
        for (auto& [k, v] : texts) prefs.SetString("t." + k, v);
        prefs.Save();
        EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
    Preferences reopened(m_file);
    // The default 7 is none of the stored numbers, so a lost key cannot pass for a stored value.
    for (auto& [k, v] : ints) EXPECT_EQ(reopened.GetInt("i." + k, 7), v) << k;
    for (auto& [k, v] : floats)
    {
        float got = reopened.GetFloat("f." + k, 7.0f);
        // NaN is unequal even to itself and can have many bit patterns, so it is tested by class,
        // not by value or bytes.
        if (std::isnan(v))
        {
            EXPECT_TRUE(std::isnan(got)) << k;
        }
        else
        {
            EXPECT_EQ(std::memcmp(&got, &v, sizeof v), 0) << k << ": " << got; // bit-exact, keeps -0
        }
    }
    for (auto& [k, v] : texts) EXPECT_EQ(reopened.GetString("t." + k, "default"), v) << k;
    // An empty text is a stored value, distinct from a missing key.
    EXPECT_TRUE(reopened.HasKey("t.empty"));
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(PreferencesTest, ReadingAnotherKindGivesTheDefaultAndOverwritingChangesKind)
{
    {
        Preferences prefs(m_file);
        prefs.SetInt("count", 3);
        prefs.SetFloat("ratio", 2.5f);
        prefs.SetString("name", "12");
        prefs.SetInt("changes", 1);
        // A key holds one value of one kind: this write replaces the int 1 together with its kind,
        // so GetInt below yields its default, not 1.
        prefs.SetString("changes", "now text");
        prefs.Save();
    }
    Preferences prefs(m_file);
    EXPECT_EQ(prefs.GetInt("ratio", -1), -1);
    EXPECT_EQ(prefs.GetInt("name", -1), -1); // a number text is still text
    // Kinds are not converted even where it would be lossless: the int 3 is not read as 3.0.
    EXPECT_EQ(prefs.GetFloat("count", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("count", "none"), "none");
    EXPECT_EQ(prefs.GetInt("missing", 9), 9);
    EXPECT_EQ(prefs.GetInt("changes", -1), -1);
    EXPECT_EQ(prefs.GetString("changes"), "now text");
}

TEST_F(PreferencesTest, DeletionsAreSeenAtOnceButReachTheFileOnlyAtSave)
{
    Preferences prefs(m_file);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetInt("c", 3);
    prefs.Save();

    prefs.DeleteKey("a");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("a", -1), -1);
    // The temporary store opens the file anew while prefs is still open, so it sees what was
    // committed and not the pending deletion.
    EXPECT_TRUE(Preferences(m_file).HasKey("a"));
    prefs.Save();
    EXPECT_FALSE(Preferences(m_file).HasKey("a"));

    // DeleteAll followed by new writes: only the writes made after it survive.
    prefs.DeleteAll();
    prefs.SetInt("d", 4);
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_EQ(prefs.GetInt("d"), 4);
    {
        Preferences before(m_file);
        // DeleteAll is still pending, so the file keeps b and c, and d has not arrived.
        EXPECT_EQ(before.GetInt("b"), 2);
        EXPECT_EQ(before.GetInt("c"), 3);
        EXPECT_FALSE(before.HasKey("d"));
    }
    prefs.Save();
    Preferences after(m_file);
    EXPECT_FALSE(after.HasKey("b"));
    EXPECT_FALSE(after.HasKey("c"));
    EXPECT_EQ(after.GetInt("d"), 4);

    // A key deleted and written again in one round is written.
    prefs.DeleteKey("d");
    // The later write wins over the pending deletion, and d changes from the int 4 to a text.
    prefs.SetString("d", "back");
    prefs.Save();
    EXPECT_EQ(Preferences(m_file).GetString("d"), "back");
}

TEST_F(PreferencesTest, AProcessKilledMidwayKeepsExactlyWhatItCommitted)
{
    {
        Preferences prefs(m_file);
        prefs.SetInt("level", 1);
        prefs.SetString("name", "first");
        prefs.SetFloat("volume", 0.25f);
        prefs.Save();
    }
    // The order matters: the round without Save leaves the file as it was, so the second round
    // starts from the same values.
    for (bool saveBeforeKill : {false, true})
    {
        SCOPED_TRACE(saveBeforeKill ? "killed after Save" : "killed before Save");
        RunAndKill([&] {
            // The store is opened inside the child because an SQLite connection must not be
            // carried across a fork. It is destroyed when the lambda returns, before the signal,
            // so the round without Save also shows that closing a store commits nothing.
            Preferences prefs(m_file);
            prefs.SetInt("level", 2);
            prefs.SetString("name", "second");
            prefs.DeleteKey("volume");
            prefs.SetString("extra", std::string(10000, 'e'));
            if (saveBeforeKill) prefs.Save();
        });
        Preferences reopened(m_file);
        ASSERT_TRUE(reopened.IsPersistent());
        if (!saveBeforeKill)
        {
            EXPECT_EQ(reopened.GetInt("level"), 1);
            EXPECT_EQ(reopened.GetString("name"), "first");
            EXPECT_EQ(reopened.GetFloat("volume"), 0.25f);
            EXPECT_FALSE(reopened.HasKey("extra"));
        }
        else
        {
            // The changed values, the deletion and the new key must all be there: a committed save
            // survives the kill as a whole.
            EXPECT_EQ(reopened.GetInt("level"), 2);
            EXPECT_EQ(reopened.GetString("name"), "second");
            EXPECT_FALSE(reopened.HasKey("volume"));
            EXPECT_EQ(reopened.GetString("extra"), std::string(10000, 'e'));
        }
    }
}

TEST_F(PreferencesTest, ADamagedFileIsMovedAsideWholeAndAFreshStoreStarted)
{
    // A real store of a few pages, to cut in half.
    auto halfOfARealStore = [](const std::filesystem::path& f) {
        {
            Preferences prefs(f);
            // 200 values of 100 characters make at least 20,000 bytes, so half the file still
            // holds the whole header and looks like a database at first sight.
            for (int i = 0; i < 200; ++i) prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
            prefs.Save();
        }
        sqlite3* db = nullptr; // fold the journal in, so the cut meets the database itself
        sqlite3_open(f.c_str(), &db);
        // In WAL mode committed pages can still sit in the separate -wal file. The checkpoint
        // copies them into the database, and leaving WAL mode removes that file, so nothing beside
        // the cut database still holds them.
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
    };
    struct Case { const char* name; std::function<void(const std::filesystem::path&)> make; };
    const Case cases[] = {
        {"garbage", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::binary) << std::string(4096, '\x5a'); }},
        {"truncated header", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::binary) << "SQLite format 3"; }},
        {"cut in half", halfOfARealStore},
    };
    // The name of the moved file contains the time, so the clock is pinned: these milliseconds
    // since 1970 become 20270101T000000Z below.
    Clock::SetNow([] { return int64_t(1798761600000); }); // 2027-01-01 00:00:00 UTC
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = m_dir / (std::string(c.name) + ".db");
        c.make(file);
        // Read before the store opens the file, since opening it is what moves it aside.
        const std::string before = ReadAll(file);
        std::vector<std::string> warnings;
        // This listener works beside the fixture's and takes warnings as well as errors. It refers
        // to the local vector, so it is removed before the vector goes out of scope.
        int token = Log::AddListener([&](Log::Level level, const std::string& text) {
            if (level != Log::Level::Info) warnings.push_back(text);
        });
        {
            Preferences prefs(file);
            EXPECT_TRUE(prefs.IsPersistent());
            // An ASSERT, because the lines below index warnings[0].
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("damaged"), std::string::npos) << warnings[0];
            std::filesystem::path aside = file;
            // += appends to the file name without a separator, giving for example
            // garbage.db.damaged-20270101T000000Z in the same folder.
            aside += ".damaged-20270101T000000Z";
            EXPECT_EQ(prefs.MovedAsideTo(), aside);
            EXPECT_NE(warnings[0].find(aside.string()), std::string::npos) << warnings[0];
            EXPECT_EQ(ReadAll(aside), before) << "the damaged file is kept byte for byte";
            EXPECT_FALSE(prefs.HasKey("key1"));
            prefs.SetInt("fresh", 5);
            EXPECT_TRUE(prefs.Save());
        }
        Log::RemoveListener(token);
        Preferences reopened(file);
        EXPECT_EQ(reopened.GetInt("fresh"), 5) << "the fresh store is used on the next start, not memory";
        // This opening finds a sound file, so nothing is moved aside a second time.
        EXPECT_TRUE(reopened.MovedAsideTo().empty());
    }
    // The clock is set through static calls and would stay pinned for later tests in this process.
    Clock::UseSystem();
}

TEST_F(PreferencesTest, AFileOutOfReachIsLeftAloneAndEverySaveOfTheStoreInMemoryFails)
{
    std::filesystem::path file = m_dir / "folder.db";
    // A folder at the file's path makes opening fail whatever rights the user running the test
    // has.
    std::filesystem::create_directory(file);
    Preferences prefs(file);
    EXPECT_FALSE(prefs.IsPersistent());
    ASSERT_FALSE(m_errors.empty());
    EXPECT_NE(m_errors.front().find(file.string()), std::string::npos) << m_errors.front();
    EXPECT_TRUE(prefs.Save()) << "nothing changed, nothing lost";
    prefs.SetInt("still", 5);
    EXPECT_EQ(prefs.GetInt("still"), 5);
    // The change stays usable in memory, but Save reports that it reached no disk and keeps it
    // pending, so the next Save fails too.
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_FALSE(prefs.Save()) << "still nowhere to write";
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(PreferencesTest, AFailedSaveKeepsItsChangesForTheNextOne)
{
    Preferences prefs(m_file);
    prefs.SetInt("kept", 1);
    prefs.Save();

    // Another connection holds the write lock for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without writing anything, and holds it until
    // the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    prefs.SetInt("kept", 2);
    prefs.SetString("new", "value");
    // Drops earlier messages, so the check after Save sees only what the failed save logged.
    m_errors.clear();
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(m_errors.empty());
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_EQ(prefs.GetInt("kept"), 2);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The file still has the old value, though prefs itself already answers 2.
    EXPECT_EQ(Preferences(m_file).GetInt("kept"), 1);

    // The values are not set again: this Save writes what the failed one kept pending.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    Preferences reopened(m_file);
    EXPECT_EQ(reopened.GetInt("kept"), 2);
    EXPECT_EQ(reopened.GetString("new"), "value");
}

TEST_F(PreferencesTest, TheFileIsAPlainDatabaseOtherToolsCanRead)
{
    if (!HaveSqliteTool()) GTEST_SKIP() << "the sqlite3 command-line tool is not installed";
    {
        Preferences prefs(m_file);
        prefs.SetInt("i", 12);
        prefs.SetFloat("f", 1.5f);
        prefs.SetString("t", "it's");
        prefs.Save();
    }
    std::string quoted = "'" + m_file.string() + "'"; // the temp folder name holds no quote
    std::string schema = RunTool("sqlite3 " + quoted + " .schema");
    EXPECT_NE(schema.find("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                          "('int','float','text')), value);"),
              std::string::npos)
        << schema;
    // WAL mode is recorded in the database file itself, so a separate connection reports it too.
    EXPECT_EQ(RunTool("sqlite3 " + quoted + " 'PRAGMA journal_mode'"), "wal\n");
    // The value column is declared without a type, so SQLite keeps each value in the form it was
    // given; typeof shows 12 as integer and 1.5 as real, not as text.
    EXPECT_EQ(RunTool("sqlite3 -separator '|' " + quoted +
                      " 'SELECT key, kind, typeof(value), value FROM prefs ORDER BY key'"),
              "f|float|real|1.5\ni|int|integer|12\nt|text|text|it's\n");
}

TEST_F(PreferencesTest, TheSharedStoreLivesInTheDataFolder)
{
    Application::SetPersistentDataPath(m_dir / "data");
    // Discards any shared store left from before, so that the next Shared() call builds one from
    // the path just set.
    Preferences::ResetShared();
    EXPECT_EQ(Preferences::Shared().File(), m_dir / "data" / "prefs.db");
    Preferences::Shared().SetInt("saved", 1);
    Preferences::Shared().Save();
    Preferences::Shared().SetInt("unsaved", 1);
    Preferences::ResetShared(); // commits nothing
    EXPECT_EQ(Preferences::Shared().GetInt("saved"), 1);
    EXPECT_FALSE(Preferences::Shared().HasKey("unsaved"));
    // The shared store is dropped before its path is cleared, so later tests do not inherit a
    // store in this test's folder.
    Preferences::ResetShared();
    Application::SetPersistentDataPath({});
}

namespace
{
// Leaves out the ids and keeps the order, so tests can compare queues with plain lists of texts.
std::vector<std::string> Texts(const std::vector<Preferences::QueuedText>& queued)
{
    std::vector<std::string> texts;
    for (const auto& q : queued) texts.push_back(q.text);
    return texts;
}
} // namespace

TEST_F(PreferencesTest, QueuedTextsKeepTheirOrderAcrossSavesAndReachTheFileOnlyAtSave)
{
    int64_t second = 0;
    {
        Preferences prefs(m_file);
        prefs.Enqueue("q", "a");
        // The id returned here must still name the text after Save has moved it to the file; the
        // Dequeue below relies on that.
        second = prefs.Enqueue("q", "b");
        prefs.Enqueue("other", "x");
        ASSERT_TRUE(prefs.Save());
        prefs.Enqueue("q", "c");
        prefs.Enqueue("q", "d");
        // Stored and pending texts read as one queue; removing one of each kind.
        prefs.Dequeue("q", {second, prefs.OldestQueued("q", 4).back().id, 999});
        // The queue was a, b, c, d. The id in second removes the stored b, the last of the four
        // removes the pending d, and 999 matches nothing and is ignored.
        EXPECT_EQ(Texts(prefs.OldestQueued("q", 10)), (std::vector<std::string>{"a", "c"}));
        EXPECT_EQ(Texts(prefs.OldestQueued("q", 1)), (std::vector<std::string>{"a"}));
        EXPECT_EQ(prefs.QueuedCount("q"), 2u);
        // Not saved: the file still holds what the last save wrote.
        Preferences other(m_file);
        // The removal of b is pending just like the added c, so the file still lists a and b.
        EXPECT_EQ(Texts(other.OldestQueued("q", 10)), (std::vector<std::string>{"a", "b"}));
        ASSERT_TRUE(prefs.Save());
    }
    Preferences reopened(m_file);
    EXPECT_EQ(Texts(reopened.OldestQueued("q", 10)), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(reopened.QueuedCount("q"), 2u);
    EXPECT_EQ(Texts(reopened.OldestQueued("other", 10)), (std::vector<std::string>{"x"}));
    reopened.Enqueue("q", "e");
    // A text added after reopening comes behind those already stored, so order holds across runs.
    EXPECT_EQ(Texts(reopened.OldestQueued("q", 10)), (std::vector<std::string>{"a", "c", "e"}));

    // DeleteAll empties every queue as well as the keys; as with keys, what is queued after it
    // survives.
    reopened.DeleteAll();
    EXPECT_EQ(reopened.QueuedCount("q"), 0u);
    EXPECT_TRUE(reopened.OldestQueued("q", 10).empty());
    reopened.Enqueue("q", "f");
    ASSERT_TRUE(reopened.Save());
    EXPECT_EQ(Texts(Preferences(m_file).OldestQueued("q", 10)), (std::vector<std::string>{"f"}));
    EXPECT_TRUE(Preferences(m_file).OldestQueued("other", 10).empty());
}

TEST_F(PreferencesTest, QueuedTextsOfAFailedOrImpossibleSaveStayPending)
{
    {
        Preferences prefs(m_file);
        prefs.Enqueue("q", "a");
        ASSERT_TRUE(prefs.Save());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(m_file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        prefs.Enqueue("q", "b");
        // The oldest text is the stored a, so this Save has both a removal and an addition to
        // make.
        prefs.Dequeue("q", {prefs.OldestQueued("q", 1).front().id});
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        EXPECT_EQ(Texts(Preferences(m_file).OldestQueued("q", 10)), (std::vector<std::string>{"a"}));
        // The retry applies both pending changes: a goes and b arrives, each once.
        EXPECT_TRUE(prefs.Save());
    }
    EXPECT_EQ(Texts(Preferences(m_file).OldestQueued("q", 10)), (std::vector<std::string>{"b"}));

    std::filesystem::path folder = m_dir / "folder.db";
    std::filesystem::create_directory(folder);
    Preferences memoryOnly(folder);
    memoryOnly.Enqueue("q", "kept for the run");
    EXPECT_EQ(Texts(memoryOnly.OldestQueued("q", 10)), (std::vector<std::string>{"kept for the run"}));
    EXPECT_FALSE(memoryOnly.Save()) << "a queued text that cannot reach a disk is a failed save";
}

TEST_F(PreferencesTest, TwoProcessesSharingTheFileNeverGiveOneIdToTwoTexts)
{
    Preferences first(m_file);
    Preferences second(m_file); // a second instance of the game on the same data folder
    // Both ids are handed out before either store saves, so neither store can learn the other's id
    // from the file.
    const int64_t mine = first.Enqueue("q", "first's");
    const int64_t theirs = second.Enqueue("q", "second's");
    EXPECT_NE(mine, theirs);
    ASSERT_TRUE(first.Save());
    ASSERT_TRUE(second.Save()) << "a clash of ids would fail this save and every later one";
    // With a shared id this would remove the other instance's text; the final check shows that
    // first's text remains.
    second.Dequeue("q", {theirs});
    ASSERT_TRUE(second.Save());
    EXPECT_EQ(Texts(Preferences(m_file).OldestQueued("q", 10)), (std::vector<std::string>{"first's"}));
}
