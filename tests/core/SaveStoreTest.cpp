/*
 * Exercises the bucketed save store against a real preference file in a temporary directory. A
 * value set under a key goes to the bucket that declares the key; a save packs the bucket's table
 * as JSON, gzip and Base64 into one record, which the preferences object holds until it is
 * committed to the file. The fixture opens a store, restarts it from the file alone, and unpacks
 * records independently of the bucket code. Tests that need old or damaged data write it into the
 * preferences before opening the store, because records are loaded at that point. Log messages
 * above plain information are collected, so tests can count the reports.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/save/BucketAudio.h"
#include "core/save/JsonSerializer.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Gzip.h"
#include "core/save/ProjectSaveDataInterface.h"
#include "core/save/SaveDataManager.h"
#include "engine/device/Log.h"
#include "engine/prefs/Preferences.h"

using namespace VLCore;
namespace fs = std::filesystem;

namespace
{
// Not the same bucket as BUCKET_GAMEPLAY, which also exists and declares keys of its own.
constexpr const char* GAMEPLAY = "BUCKET_GAMEPLAYSUBMODULE";
// Mixes UTF-8 sequences of two, three and four bytes with a quote, a backslash and control
// characters, so both JSON escaping and raw bytes are tested. The space after each \x escape that
// needs one ends it; a following hex digit would be read as part of the escape.
const std::string NON_ASCII = "Caf\xc3\xa9 \"quoted\" \\ tab\t line\n bell\x07 \xe2\x82\xac \xf0\x9f\x8e\xaf";

// A store on its own preference file, restartable as the next run of the game would start.
class SaveStoreTest : public testing::Test
{
protected:
    // No store is opened here, so that a test can first seed m_prefs with old or damaged records.
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "save_store_XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why the pattern is a writable string and
        // is read only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_prefs = std::make_unique<engine::Preferences>(m_dir / "prefs.db");
        m_logToken = engine::Log::AddListener([this](engine::Log::Level level, const std::string& text) {
            if (level != engine::Log::Level::Info) m_problems.push_back(text);
        });
    }

    // The store works on the preferences object, so it goes first, and the directory goes last,
    // once nothing uses the file. The listener is removed before that, so messages logged during
    // the shutdown are not recorded.
    void TearDown() override
    {
        engine::Log::RemoveListener(m_logToken);
        m_store.reset();
        m_prefs.reset();
        fs::remove_all(m_dir);
    }

    // Starts a new store on the current preferences object, so it also sees values that were set
    // there but not committed. The store from an earlier call is destroyed, and references to it
    // must not be used afterwards.
    SaveDataManager& Open(SaveDataManager::IDelegate* del = nullptr)
    {
        m_store = std::make_unique<SaveDataManager>(*m_prefs);
        m_store->Initialise(del != nullptr ? del : &m_project);
        return *m_store;
    }

    // Saves and commits, then starts over from the file alone.
    SaveDataManager& Restart()
    {
        m_store->Save();
        // The store must go before the preferences object it works on is replaced.
        m_store.reset();
        // The new object is built before the assignment destroys the old one, so it reads what
        // Save had committed by then. Anything set but not committed is lost, as it would be
        // between two runs.
        m_prefs = std::make_unique<engine::Preferences>(m_dir / "prefs.db");
        // Uses the default project buckets, even if the earlier store was opened with another
        // delegate.
        return Open();
    }

    // The key table inside the stored record of a bucket, decoded by hand.
    SaveTable StoredTable(const std::string& bucketKey)
    {
        // Reads through m_prefs, so a record that was saved but not yet committed is found too. A
        // record that cannot be unpacked fails the test and gives an empty table, so the caller's
        // comparison can still run.
        std::optional<SaveValue> record = JsonSerializer::JsonDecode(m_prefs->GetString(bucketKey));
        EXPECT_TRUE(record && record->Is<SaveTable>()) << bucketKey;
        if (!record || !record->Is<SaveTable>()) return {};
        const SaveValue* data = record->Get<SaveTable>().Find("data");
        EXPECT_TRUE(data && data->Is<std::string>());
        if (!data || !data->Is<std::string>()) return {};
        // Undoes the packing in reverse order: Base64 first, then gzip, then the inner JSON.
        // value_or stands in for a failed step, so an empty optional is not dereferenced.
        std::optional<std::string> json = engine::Gzip::Decompress(engine::Base64::Decode(data->Get<std::string>()).value_or(""));
        std::optional<SaveValue> table = JsonSerializer::JsonDecode(json.value_or(""));
        EXPECT_TRUE(table && table->Is<SaveTable>());
        return table && table->Is<SaveTable>() ? table->Get<SaveTable>() : SaveTable{};
    }

    // Packs the inner text unchecked, so a test can wrap a malformed table in an otherwise
    // well-formed record.
    static std::string CompressedRecord(const std::string& innerText)
    {
        return "{\"version\":\"0.0.1.0\", \"compressed\":true, \"data\":\"" + engine::Base64::Encode(engine::Gzip::Compress(innerText)) +
               "\"}";
    }

    fs::path m_dir;
    std::unique_ptr<engine::Preferences> m_prefs;
    // Reset on its own in Restart and TearDown, in both cases before m_prefs changes or goes.
    std::unique_ptr<SaveDataManager> m_store;
    ProjectSaveDataInterface m_project;
    // Grows across Open and Restart within one test; tests that loop over cases clear it for each
    // case before counting.
    std::vector<std::string> m_problems;
    int m_logToken = 0;
};

// The order matters: the first test compares it index by index with the store's bucket list.
const char* const ALL_BUCKETS[] = {"BUCKET_DEVICE",
                                   "BUCKET_USE_STATS",
                                   "Audio",
                                   "BUCKET_HAPTIC_MANAGER",
                                   "BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE",
                                   "BUCKET_GAMEPLAYSUBMODULE",
                                   "BUCKET_GAMEPLAY"};
} // namespace

TEST_F(SaveStoreTest, CreatesTheBucketsInOrderAndEveryKeyFindsItsBucket)
{
    SaveDataManager& store = Open();
    // An assertion that stops the test, because the loop below indexes the store's list by this
    // table's size.
    ASSERT_EQ(store.Buckets().size(), std::size(ALL_BUCKETS));
    for (size_t i = 0; i < std::size(ALL_BUCKETS); ++i) EXPECT_EQ(store.Buckets()[i]->GetBucketKey(), ALL_BUCKETS[i]);

    const std::map<std::string, std::vector<std::string>> keys = {
        {"BUCKET_DEVICE", {"vendor_id"}},
        {"BUCKET_USE_STATS",
         {"stats_session_count", "stats_boot_count", "stats_install_time", "stats_session_count_this_version",
          "stats_boot_count_this_version", "stats_session_finished_time_stamp", "accumulative_session_time",
          "total_number_of_plays", "interstitials_watched", "current_install_version", "original_install_version"}},
        {"Audio", {"MUSIC_ENABLED", "SFX_ENABLED"}},
        {"BUCKET_HAPTIC_MANAGER", {"haptic_enabled"}},
        {"BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE", {"item_count", "item_json"}},
        {"BUCKET_GAMEPLAYSUBMODULE",
         {"progress_manager_level", "progress_manager_stage", "simple_bank_money", "upgrade_manager_upgrade",
          "while_away_time_stamp", "upgrade_purchased", "upgrade_afford_cost", "upgrade_unafford_cost",
          "unlocked_items", "skipped_items", "seen_cosmetics", "current_cosmetic", "progress_reward_current_progress",
          "prize_box_keys", "prize_box_current_index", "double_button_ignore_count", "visits_to_prize_box_screen",
          "cosmetic_unlock_index", "visits_to_prize_box_screen_no_cosmetic"}},
        {"BUCKET_GAMEPLAY", {"sample_ley"}},
    };
    for (const auto& [bucketKey, declared] : keys)
        for (const std::string& key : declared)
        {
            BucketBase* bucket = store.GetBucketForKey(key);
            // Must stop the test on null, since the next line dereferences the bucket.
            ASSERT_NE(bucket, nullptr) << key;
            EXPECT_EQ(bucket->GetBucketKey(), bucketKey) << key;
        }
    EXPECT_EQ(store.GetBucketForKey("no_such_key"), nullptr);
}

TEST_F(SaveStoreTest, FirstRunReadsDefaultsAndSavesOnlyBucketsThatReceivedAValue)
{
    SaveDataManager& store = Open();
    EXPECT_EQ(store.GetInt("stats_boot_count", "", 0), 0);
    EXPECT_EQ(store.GetLong("stats_install_time", "", 0), 0);
    EXPECT_TRUE(store.GetBool("MUSIC_ENABLED", "", true));
    EXPECT_FALSE(store.GetBool("upgrade_purchased", "Speed", false));
    EXPECT_EQ(store.GetFloat("progress_reward_current_progress", "client", 0.0f), 0.0f);
    EXPECT_EQ(store.GetString("current_install_version", "", ""), "");
    EXPECT_TRUE(store.GetList<std::string>("unlocked_items", "set").empty());
    EXPECT_TRUE((store.GetDictionary<std::string, int>("prize_box_keys", "").empty()));

    store.Save();
    // Reads alone leave no trace: the defaults handed back above are not stored, so no bucket has
    // anything to save.
    for (const char* bucketKey : ALL_BUCKETS) EXPECT_FALSE(m_prefs->HasKey(bucketKey)) << bucketKey;

    store.SetInt("progress_manager_level", "", 3);
    store.Save();
    // Expects true for one bucket only: the level was set in GAMEPLAY, and the other buckets are
    // still skipped by the save.
    for (const char* bucketKey : ALL_BUCKETS) EXPECT_EQ(m_prefs->HasKey(bucketKey), std::string(bucketKey) == GAMEPLAY);
    EXPECT_TRUE(m_problems.empty());
}

TEST_F(SaveStoreTest, RecordHoldsVersionCompressedAndTheEncodedTable)
{
    SaveDataManager& store = Open();
    store.SetString("vendor_id", "", "abc");
    store.SetInt("stats_boot_count", "", 2);
    // The records are read back through the same m_prefs object, so this test does not depend on a
    // commit to the file.
    store.SaveToDisk();

    std::string text = m_prefs->GetString("BUCKET_DEVICE");
    // rfind with position 0 can match only at the start, so this is a prefix test. It pins the
    // exact spelling, with a space after a comma and none after a colon.
    EXPECT_EQ(text.rfind("{\"version\":\"0.0.1.0\", \"compressed\":true, \"data\":\"", 0), 0u) << text;
    std::optional<SaveValue> record = JsonSerializer::JsonDecode(text);
    ASSERT_TRUE(record && record->Is<SaveTable>());
    const SaveTable& members = record->Get<SaveTable>();
    EXPECT_EQ(members.Size(), 3u);
    EXPECT_EQ(*members.Find("version"), SaveValue("0.0.1.0"));
    EXPECT_EQ(*members.Find("compressed"), SaveValue(true));
    ASSERT_TRUE(members.Find("data") && members.Find("data")->Is<std::string>());
    // Spelled as the store's writer spells any table.
    EXPECT_EQ(text, JsonSerializer::JsonEncode(members));

    std::optional<std::string> packed = engine::Base64::Decode(members.Find("data")->Get<std::string>());
    ASSERT_TRUE(packed);
    // These two bytes open every gzip stream.
    EXPECT_EQ(packed->substr(0, 2), "\x1f\x8b");
    // Only the key that was set is in the table; a declared key without a value is not written as
    // a default.
    EXPECT_EQ(engine::Gzip::Decompress(*packed), std::string("{\"vendor_id\":\"abc\"}"));
    EXPECT_EQ(StoredTable("BUCKET_USE_STATS"), (SaveTable{{"stats_boot_count", 2}}));
}

TEST_F(SaveStoreTest, ValuesSurviveASaveAndARestart)
{
    SaveDataManager& store = Open();
    store.SetLong("simple_bank_money", "", -5);
    // The two ends of the 64-bit range must survive exactly. A reader that held them as doubles
    // would round 9223372036854775807, as a double is exact only up to 2^53 for consecutive
    // integers.
    store.SetLong("stats_install_time", "", std::numeric_limits<int64_t>::max());
    store.SetLong("accumulative_session_time", "", std::numeric_limits<int64_t>::min());
    store.SetBool("SFX_ENABLED", "", false);
    store.SetBool("haptic_enabled", "", true);
    // Three different float cases: 0.25 is exact in binary, 3.0 has no fraction and is spelled as
    // an integer, and 0.1f is inexact, so it comes back equal only if enough digits are written.
    store.SetFloat("progress_reward_current_progress", "a", 0.25f);
    store.SetFloat("progress_reward_current_progress", "b", 3.0f);
    store.SetFloat("progress_reward_current_progress", "c", 0.1f);
    store.SetInt("progress_manager_level", "", INT_MIN);
    store.SetInt("progress_manager_stage", "", INT_MAX);
    store.SetString("current_cosmetic", "hats", NON_ASCII);
    // The last element is an empty string, which must come back as an element and not be dropped.
    store.SetList<std::string>("unlocked_items", "hats", {"plain", "with \"quotes\"", NON_ASCII, ""});
    store.SetList<int>("seen_cosmetics", "", {3, -1, 7});
    store.SetDictionary<std::string, int>("prize_box_keys", "", {{"gold", 2}, {NON_ASCII, -4}});

    SaveDataManager& reloaded = Restart();
    EXPECT_EQ(reloaded.GetLong("simple_bank_money", "", 0), -5);
    EXPECT_EQ(reloaded.GetLong("stats_install_time", "", 0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(reloaded.GetLong("accumulative_session_time", "", 0), std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(reloaded.GetBool("SFX_ENABLED", "", true));
    EXPECT_TRUE(reloaded.GetBool("haptic_enabled", "", false));
    EXPECT_EQ(reloaded.GetFloat("progress_reward_current_progress", "a", 0.0f), 0.25f);
    EXPECT_EQ(reloaded.GetFloat("progress_reward_current_progress", "b", 0.0f), 3.0f);
    EXPECT_EQ(reloaded.GetFloat("progress_reward_current_progress", "c", 0.0f), 0.1f);
    EXPECT_EQ(reloaded.GetInt("progress_manager_level", "", 0), INT_MIN);
    EXPECT_EQ(reloaded.GetInt("progress_manager_stage", "", 0), INT_MAX);
    EXPECT_EQ(reloaded.GetString("current_cosmetic", "hats", ""), NON_ASCII);
    EXPECT_EQ(reloaded.GetList<std::string>("unlocked_items", "hats"),
              (std::vector<std::string>{"plain", "with \"quotes\"", NON_ASCII, ""}));
    EXPECT_EQ(reloaded.GetList<int>("seen_cosmetics", ""), (std::vector<int>{3, -1, 7}));
    EXPECT_EQ((reloaded.GetDictionary<std::string, int>("prize_box_keys", "")),
              (std::map<std::string, int>{{"gold", 2}, {NON_ASCII, -4}}));

    // The stored forms: longs as decimal text, bools as 1/0, an integral float back as an integer,
    // lists as the compact wrapper text.
    SaveTable gameplay = StoredTable(GAMEPLAY);
    EXPECT_EQ(*gameplay.Find("simple_bank_money"), SaveValue("-5"));
    // 3.0f was stored as the integer 3, so GetFloat has to accept an integer as well; the check of
    // \"b\" above relies on that.
    EXPECT_EQ(*gameplay.Find("progress_reward_current_progressb"), SaveValue(3));
    EXPECT_EQ(*gameplay.Find("progress_reward_current_progressa"), SaveValue(0.25f));
    // The list is a single string inside the table, holding JSON of its own, not a JSON array of
    // the table.
    EXPECT_EQ(*gameplay.Find("seen_cosmetics"), SaveValue("{\"savedList\":[3,-1,7]}"));
    EXPECT_EQ(*StoredTable("BUCKET_HAPTIC_MANAGER").Find("haptic_enabled"), SaveValue(1));
    EXPECT_EQ(*StoredTable("Audio").Find("SFX_ENABLED"), SaveValue(0));
}

TEST_F(SaveStoreTest, LongTextThatDoesNotParseReadsAsZero)
{
    SaveDataManager& store = Open();
    // The whole text must be a number: a trailing letter or a leading space spoils it, though a
    // plus sign is allowed. The text of twenty nines is beyond the 64-bit maximum, which has 19
    // digits, and gives 0 rather than the nearest limit.
    const std::pair<const char*, int64_t> cases[] = {
        {"abc", 0}, {"", 0}, {"12x", 0}, {" 12", 0}, {"99999999999999999999", 0}, {"+12", 12}, {"-0", 0}, {"42", 42}};
    for (const auto& [text, expected] : cases)
    {
        store.SetString("simple_bank_money", "", text);
        // The default of 77 differs from the expected values, which shows that unparsable text
        // gives 0 and not the default.
        EXPECT_EQ(store.GetLong("simple_bank_money", "", 77), expected) << text;
    }
    // Another kind of value, and an absent key, give the default.
    store.SetInt("simple_bank_money", "", 5);
    EXPECT_EQ(store.GetLong("simple_bank_money", "", 77), 77);
    EXPECT_EQ(store.GetLong("simple_bank_money", "other", 77), 77);
}

TEST_F(SaveStoreTest, SubKeyIsAppendedWithoutSeparator)
{
    SaveDataManager& store = Open();
    // The table entry is named by joining key and subkey, here upgrade_manager_upgradeSpeed. A new
    // subkey must therefore not complete another declared key of the same bucket:
    // visits_to_prize_box_screen with _no_cosmetic would be the same entry as
    // visits_to_prize_box_screen_no_cosmetic.
    store.SetInt("upgrade_manager_upgrade", "Speed", 4);
    EXPECT_EQ(store.GetInt("upgrade_manager_upgrade", "Speed", 1), 4);
    EXPECT_EQ(store.GetInt("upgrade_manager_upgrade", "Power", 1), 1);
    // The bare key is an entry of its own and does not fall back to a value stored under a subkey.
    EXPECT_EQ(store.GetInt("upgrade_manager_upgrade", "", 1), 1);
    // The lookup takes the declared key alone; the joined name exists only inside the table.
    EXPECT_EQ(store.GetBucketForKey("upgrade_manager_upgradeSpeed"), nullptr);
    store.SaveToDisk();
    EXPECT_EQ(StoredTable(GAMEPLAY), (SaveTable{{"upgrade_manager_upgradeSpeed", 4}}));
}

TEST_F(SaveStoreTest, LegacyPreferenceValuesAreReadUntilTheBucketHasOne)
{
    // These go straight into the preferences under the bare key, outside the bucket records, which
    // is the legacy form.
    m_prefs->SetInt("progress_manager_level", 7);
    m_prefs->SetFloat("progress_reward_current_progress", 0.5f);
    m_prefs->SetString("current_install_version", "0.0.0.9");
    m_prefs->SetString("simple_bank_money", "12");
    SaveDataManager& store = Open();

    EXPECT_EQ(store.GetInt("progress_manager_level", "", 0), 7);
    EXPECT_EQ(store.GetFloat("progress_reward_current_progress", "", 0.0f), 0.5f);
    EXPECT_EQ(store.GetString("current_install_version", "", ""), "0.0.0.9");
    EXPECT_EQ(store.GetLong("simple_bank_money", "", 3), 3); // 64-bit values have no legacy form

    store.SetInt("progress_manager_level", "", 8);
    store.SetFloat("progress_reward_current_progress", "", 0.75f);
    // Once the bucket holds 8, it outranks the 7 that was put in the preferences.
    EXPECT_EQ(store.GetInt("progress_manager_level", "", 0), 8);
    EXPECT_EQ(store.GetFloat("progress_reward_current_progress", "", 0.0f), 0.75f);
}

TEST_F(SaveStoreTest, DeleteKeyMarksTheBucketOnlyWhenTheKeyWasPresent)
{
    SaveDataManager& store = Open();
    store.SetInt("progress_manager_level", "", 5);
    store.SetInt("progress_manager_stage", "", 2);
    // Clears the bucket's mark, without which the check for NeedsSaveToDisk below would see the
    // two writes above.
    store.Save();

    store.DeleteKey("progress_manager_absent_key_is_undeclared", "");
    // The key is declared, but the entry with this subkey does not exist, so there is nothing to
    // remove and nothing to save.
    store.DeleteKey("progress_manager_stage", "nope");
    EXPECT_FALSE(store.GetBucketForKey("progress_manager_stage")->NeedsSaveToDisk());

    store.DeleteKey("progress_manager_level", "");
    // Restart destroys the store behind the local reference, so from here on the test goes through
    // m_store.
    EXPECT_EQ(Restart().GetInt("progress_manager_level", "", -1), -1);
    EXPECT_EQ(m_store->GetInt("progress_manager_stage", "", -1), 2);

    // Deleting an absent key right after a write still lets the next save write the bucket.
    m_store->SetInt("item_count", "", 3);
    // The deletion finds nothing, but it must not clear the mark that the write just before it has
    // set.
    m_store->DeleteKey("item_json", "0");
    m_store->SaveToDisk();
    EXPECT_EQ(StoredTable("BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE"), (SaveTable{{"item_count", 3}}));
}

TEST_F(SaveStoreTest, PlainRecordLoadsAsTheKeyTable)
{
    // An object with no compressed member, or with that member false, is itself the key table, so
    // its entries are read without unpacking.
    m_prefs->SetString(GAMEPLAY, "{\"progress_manager_level\":12, \"simple_bank_money\":\"99\"}");
    m_prefs->SetString("Audio", "{\"compressed\":false, \"MUSIC_ENABLED\":0}");
    SaveDataManager& store = Open();
    EXPECT_EQ(store.GetInt("progress_manager_level", "", 0), 12);
    EXPECT_EQ(store.GetLong("simple_bank_money", "", 0), 99);
    // The default is true, so a false result can only come from the stored 0.
    EXPECT_FALSE(store.GetBool("MUSIC_ENABLED", "", true));
    EXPECT_TRUE(m_problems.empty());
}

TEST_F(SaveStoreTest, UnreadableRecordIsKeptAsideAndTheStoreStaysUsable)
{
    // The cases fail at different layers: outer JSON, outer type, Base64, gzip, inner JSON and
    // inner type. The compressed member must be a real boolean; the text true, 1 and null make the
    // record unreadable, even where the rest would decode. In the last case the run of x packs
    // small but inflates to MAX_TABLE_BYTES plus 8, the extra bytes being the braces, quotes, name
    // and colon around it.
    const std::pair<const char*, std::string> cases[] = {
        {"bad JSON", "{\"version\":\"0.0.1.0\", \"compressed\":true, \"data\":\"H4sI"},
        {"record not an object", "[1, 2]"},
        {"bad Base64", "{\"version\":\"0.0.1.0\", \"compressed\":true, \"data\":\"H4s*AAAA\"}"},
        {"bad gzip",
         "{\"version\":\"0.0.1.0\", \"compressed\":true, \"data\":\"" + engine::Base64::Encode("not a gzip stream") + "\"}"},
        {"inner table not an object", CompressedRecord("[\"progress_manager_level\", 3]")},
        {"inner table not JSON", CompressedRecord("{\"progress_manager_level\":")},
        {"no data member", "{\"version\":\"0.0.1.0\", \"compressed\":true}"},
        {"compressed is the text true",
         "{\"version\":\"0.0.1.0\", \"compressed\":\"true\", \"data\":\"" +
             engine::Base64::Encode(engine::Gzip::Compress("{\"progress_manager_level\":3}")) + "\"}"},
        {"compressed is a number", "{\"compressed\":1, \"progress_manager_level\":3}"},
        {"compressed is null", "{\"compressed\":null, \"progress_manager_level\":3}"},
        {"inflates past the cap",
         CompressedRecord("{\"a\":\"" + std::string(BucketBase::MAX_TABLE_BYTES, 'x') + "\"}")},
    };
    for (const auto& [what, corrupt] : cases)
    {
        SCOPED_TRACE(what);
        m_problems.clear();
        // Also removes the copy set aside by the previous case, which would otherwise take the
        // first name.
        m_prefs->DeleteAll();
        m_prefs->SetString(GAMEPLAY, corrupt);
        // An intact neighbour, to show that one damaged record does not stop the others from
        // loading.
        m_prefs->SetString("Audio", CompressedRecord("{\"MUSIC_ENABLED\":0}"));
        m_prefs->Save();

        SaveDataManager& store = Open();
        ASSERT_EQ(m_problems.size(), 1u);
        EXPECT_NE(m_problems[0].find(GAMEPLAY), std::string::npos) << m_problems[0];
        // Several of the damaged records contain a level of 3; nothing is salvaged from them, so
        // the default comes back.
        EXPECT_EQ(store.GetInt("progress_manager_level", "", -1), -1);
        EXPECT_FALSE(store.GetBool("MUSIC_ENABLED", "", true)); // other buckets load as usual
        EXPECT_EQ(m_prefs->GetString(std::string(GAMEPLAY) + ".corrupt"), corrupt);
        EXPECT_EQ(m_prefs->GetString(GAMEPLAY), corrupt); // untouched until the bucket is saved

        // A save with no change to that bucket leaves its record alone; a change replaces it,
        // and the copy set aside survives that save and the next good load.
        store.Save();
        EXPECT_EQ(m_prefs->GetString(GAMEPLAY), corrupt);
        store.SetInt("progress_manager_level", "", 4);
        // The reference named store is dead from here on, and reloaded dies in turn at the next
        // Restart. The checks after that use m_prefs, by then a fresh object read from the file.
        SaveDataManager& reloaded = Restart();
        EXPECT_EQ(reloaded.GetInt("progress_manager_level", "", -1), 4);
        reloaded.SetInt("progress_manager_level", "", 5);
        Restart();
        EXPECT_EQ(m_prefs->GetString(std::string(GAMEPLAY) + ".corrupt"), corrupt);
        // Still the single report from the first start: the record written by the save loads
        // cleanly on both restarts.
        EXPECT_EQ(m_problems.size(), 1u);
    }
}

TEST_F(SaveStoreTest, EveryDifferentUnreadableRecordIsKeptUpToABoundAndNoCopyIsReplaced)
{
    const int extra = 2;
    std::vector<std::string> records;
    // Makes two records more than there are places for copies. The number differs in each, so no
    // two count as the same damage, and the missing closing brace makes them unreadable.
    for (int i = 0; i < BucketBase::MAX_CORRUPT_COPIES + extra; ++i)
        records.push_back("{\"progress_manager_level\": " + std::to_string(i)); // cut short
    for (const std::string& record : records)
    {
        // Overwrites the earlier record directly; no bucket is changed or saved in this loop, so
        // the damaged text stays until the next round.
        m_prefs->SetString(GAMEPLAY, record);
        Open();
        Open(); // the same damage seen again on the next start is kept once
    }
    const std::string base = std::string(GAMEPLAY) + ".corrupt";
    for (int i = 0; i < BucketBase::MAX_CORRUPT_COPIES; ++i)
        EXPECT_EQ(m_prefs->GetString(i == 0 ? base : base + "." + std::to_string(i + 1)), records[i]) << i;
    EXPECT_FALSE(m_prefs->HasKey(base + "." + std::to_string(BucketBase::MAX_CORRUPT_COPIES + 1)));
    // Two starts per record, and a start reports the damage even if the copy already exists or
    // finds no place.
    EXPECT_EQ(m_problems.size(), 2u * records.size()); // each start still says what it found
    EXPECT_NE(m_problems.back().find("no room"), std::string::npos) << m_problems.back();
}

TEST_F(SaveStoreTest, DeleteAllEmptiesEveryBucketAndTheNextSaveWritesEmptyTables)
{
    SaveDataManager& store = Open();
    store.SetInt("progress_manager_level", "", 5);
    store.SetString("vendor_id", "", "v");
    store.Save();

    store.DeleteAll();
    EXPECT_EQ(store.GetInt("progress_manager_level", "", -1), -1);
    EXPECT_EQ(store.GetString("vendor_id", "", "none"), "none");
    // DeleteAll takes the records out of the preferences at once, without waiting for a save.
    for (const char* bucketKey : ALL_BUCKETS) EXPECT_FALSE(m_prefs->HasKey(bucketKey)) << bucketKey;

    store.SaveToDisk();
    // All buckets are written now, also those that had no value before, unlike on a first run
    // where untouched buckets are skipped. StoredTable itself fails on a missing record, so this
    // is an empty table and not an absent one.
    for (const char* bucketKey : ALL_BUCKETS) EXPECT_EQ(StoredTable(bucketKey), SaveTable{}) << bucketKey;
    EXPECT_EQ(Restart().GetInt("progress_manager_level", "", -1), -1);
}

TEST_F(SaveStoreTest, UndeclaredKeysReadTheDefaultAndAreNotWritten)
{
    SaveDataManager& store = Open();
    EXPECT_EQ(store.GetInt("no_such_key", "", 5), 5);
    EXPECT_EQ(store.GetString("no_such_key", "x", "d"), "d");
    store.SetInt("no_such_key", "", 1);
    // One report for three calls: reading an undeclared key is silent, and only the write is
    // reported.
    ASSERT_EQ(m_problems.size(), 1u);
    EXPECT_NE(m_problems[0].find("no_such_key"), std::string::npos);
    for (const auto& bucket : store.Buckets()) EXPECT_FALSE(bucket->NeedsSaveToDisk()) << bucket->GetBucketKey();
}

TEST_F(SaveStoreTest, AStoredValueOfTheWrongTypeReadsAsTheDefaultOnceReportedAndKeptAside)
{
    struct Case
    {
        const char* key;
        const char* stored; // the value's JSON inside the bucket's table
        // The getters differ in type, so each case brings its own call; a default unlike the
        // stored value tells the two apart.
        std::function<bool(SaveDataManager&)> readsDefault;
    };
    // No conversion is attempted: the text 3 is not an integer, and 1.5 is not cut to 1.
    // 1099511627776 is 2^40, above the int maximum of 2147483647, and is refused rather than
    // truncated. simple_bank_money needs text, since longs are stored that way, so the number 12
    // gives the default.
    const Case cases[] = {
        {"progress_manager_level", "\"3\"", [](SaveDataManager& s) { return s.GetInt("progress_manager_level", "", 7) == 7; }},
        {"progress_manager_level", "1.5", [](SaveDataManager& s) { return s.GetInt("progress_manager_level", "", 7) == 7; }},
        {"progress_manager_level", "null", [](SaveDataManager& s) { return s.GetInt("progress_manager_level", "", 7) == 7; }},
        {"progress_manager_level", "true", [](SaveDataManager& s) { return s.GetInt("progress_manager_level", "", 7) == 7; }},
        {"progress_manager_level", "1099511627776",
         [](SaveDataManager& s) { return s.GetInt("progress_manager_level", "", 7) == 7; }},
        {"stats_boot_count", "\"many\"", [](SaveDataManager& s) { return s.GetInt("stats_boot_count", "", 0) == 0; }},
        {"haptic_enabled", "\"on\"", [](SaveDataManager& s) { return s.GetBool("haptic_enabled", "", true); }},
        {"current_cosmetic", "2", [](SaveDataManager& s) { return s.GetString("current_cosmetic", "", "d") == "d"; }},
        {"progress_reward_current_progress", "[1]",
         [](SaveDataManager& s) { return s.GetFloat("progress_reward_current_progress", "", 0.5f) == 0.5f; }},
        {"simple_bank_money", "12", [](SaveDataManager& s) { return s.GetLong("simple_bank_money", "", 9) == 9; }},
        {"unlocked_items", "\"not a list\"", [](SaveDataManager& s) { return s.GetList<std::string>("unlocked_items").empty(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        m_problems.clear();
        m_prefs->DeleteAll();
        m_prefs->Save();
        // Opened only to learn which bucket declares the key, so the record can be planted there
        // before the real start.
        SaveDataManager& probe = Open();
        // Must be a copy, because the second Open destroys the bucket it came from.
        const std::string bucketKey = probe.GetBucketForKey(c.key)->GetBucketKey();
        const std::string record = CompressedRecord(std::string("{\"") + c.key + "\":" + c.stored + "}");
        m_prefs->SetString(bucketKey, record);

        SaveDataManager& store = Open();
        EXPECT_TRUE(c.readsDefault(store));
        EXPECT_TRUE(c.readsDefault(store)); // and again, without a second report
        ASSERT_EQ(m_problems.size(), 1u);
        EXPECT_NE(m_problems[0].find(c.key), std::string::npos) << m_problems[0];
        // The report spells the value as JSON, so text appears with its quotes.
        EXPECT_NE(m_problems[0].find(c.stored), std::string::npos) << m_problems[0];
        EXPECT_EQ(m_prefs->GetString(bucketKey + ".corrupt"), record);

        // The game writes over the value; the original survives the save and the next start.
        store.SetInt("progress_manager_stage", "", 1);
        store.SetInt("stats_session_count", "", 1);
        store.SetFloat("progress_reward_current_progress", "x", 1.0f);
        Restart();
        EXPECT_EQ(m_prefs->GetString(bucketKey + ".corrupt"), record);
    }
}

TEST_F(SaveStoreTest, AKeyThatIsNotUtf8IsRefusedRatherThanMergedWithAnother)
{
    SaveDataManager& store = Open();
    // The bytes ff and fe do not occur in UTF-8. If each were replaced by U+FFFD, both names would
    // become the third one below, and three values would share one entry.
    store.SetInt("upgrade_manager_upgrade", "speed\xff", 1);
    store.SetInt("upgrade_manager_upgrade", "speed\xfe", 2);
    store.SetInt("upgrade_manager_upgrade", "speed\xef\xbf\xbd", 3); // a real U+FFFD is text
    EXPECT_EQ(m_problems.size(), 2u);
    SaveDataManager& reloaded = Restart();
    // Must be the default and not 3, which would mean the name had been merged with the valid one.
    EXPECT_EQ(reloaded.GetInt("upgrade_manager_upgrade", "speed\xff", -1), -1);
    EXPECT_EQ(reloaded.GetInt("upgrade_manager_upgrade", "speed\xfe", -1), -1);
    EXPECT_EQ(reloaded.GetInt("upgrade_manager_upgrade", "speed\xef\xbf\xbd", -1), 3);
}

TEST_F(SaveStoreTest, AValueTheWriterCannotSpellIsLeftOutAndTheRestIsSaved)
{
    SaveDataManager& store = Open();
    // JSON has no spelling for NaN, so the writer must drop this entry without giving up the rest
    // of the table.
    store.SetFloat("progress_reward_current_progress", "a", std::numeric_limits<float>::quiet_NaN());
    store.SetInt("progress_manager_level", "", 2);
    SaveDataManager& reloaded = Restart();
    EXPECT_EQ(reloaded.GetInt("progress_manager_level", "", 0), 2);
    EXPECT_EQ(reloaded.GetFloat("progress_reward_current_progress", "a", -1.0f), -1.0f);
    ASSERT_EQ(m_problems.size(), 1u);
    // The report names the full table entry, with the subkey a joined on, so the value can be
    // found.
    EXPECT_NE(m_problems[0].find("progress_reward_current_progressa"), std::string::npos);
}

TEST_F(SaveStoreTest, PauseAndQuitCommitButResumeDoesNot)
{
    // Opens a second preferences object on the same file, since m_prefs would also show values
    // that are not committed yet.
    auto committed = [this](const std::string& bucketKey) {
        engine::Preferences fromDisk(m_dir / "prefs.db");
        return fromDisk.HasKey(bucketKey);
    };
    SaveDataManager& store = Open();
    store.SetInt("progress_manager_level", "", 1);
    // False stands for the resume, which must leave the file as it is.
    store.DoOnPause(false);
    EXPECT_FALSE(committed(GAMEPLAY));
    store.DoOnPause(true);
    EXPECT_TRUE(committed(GAMEPLAY));

    // An int fits this key because bools are stored as 1 or 0.
    store.SetInt("haptic_enabled", "", 0);
    store.DoOnQuit();
    EXPECT_TRUE(committed("BUCKET_HAPTIC_MANAGER"));
}

namespace
{
// Adds nothing, so it has the same bucket key and key list as its base and can be told apart only
// by its address.
class OwnAudioBucket : public BucketAudio
{
};

// Lets a test supply the project's buckets as a lambda; the list passed in takes ownership of what
// is pushed.
class Provider : public SaveDataManager::IDelegate
{
public:
    explicit Provider(std::function<void(SaveDataManager::BucketList&)> create) : m_create(std::move(create)) {}
    void CreateProjectBuckets(SaveDataManager::BucketList& buckets) override { m_create(buckets); }

private:
    std::function<void(SaveDataManager::BucketList&)> m_create;
};

// Claims vendor_id, which BUCKET_DEVICE declares, but under a bucket key of its own, so it clashes
// on the key instead of counting as a replacement.
class KeyThief : public BucketBase
{
public:
    void AddKeys(KeyBucketMap& keyBucketDict) override { AddKey(keyBucketDict, "vendor_id"); }
    std::string GetBucketKey() const override { return "THIEF"; }
};
} // namespace

TEST_F(SaveStoreTest, ProjectBucketsReplaceFrameworkBucketsOfTheSameKey)
{
    OwnAudioBucket* own = nullptr;
    Provider provider([&own](SaveDataManager::BucketList& buckets) {
        auto bucket = std::make_unique<OwnAudioBucket>();
        // Taken before the move, as the list owns the bucket afterwards. The pointer serves only
        // for comparing addresses.
        own = bucket.get();
        buckets.push_back(std::move(bucket));
    });
    SaveDataManager& store = Open(&provider);
    // The default project gives seven buckets; here the provider's single bucket stands in for the
    // framework's Audio bucket instead of adding a sixth.
    EXPECT_EQ(store.Buckets().size(), 5u);
    EXPECT_EQ(store.GetBucketForKey("MUSIC_ENABLED"), own);

    // Without permission to replace, a second bucket of a known key is ignored.
    store.AddBucket(std::make_unique<BucketAudio>(), false);
    EXPECT_EQ(store.GetBucketForKey("MUSIC_ENABLED"), own);
    store.AddBucket(std::make_unique<BucketAudio>(), true);
    // The replacement is allocated while the old bucket is still alive, so the two addresses
    // cannot coincide.
    EXPECT_NE(store.GetBucketForKey("MUSIC_ENABLED"), own);
    EXPECT_NE(store.GetBucketForKey("MUSIC_ENABLED"), nullptr);
    EXPECT_EQ(store.Buckets().size(), 5u);
}

TEST_F(SaveStoreTest, AKeyDeclaredByTwoBucketsIsRefused)
{
    Provider provider([](SaveDataManager::BucketList& buckets) { buckets.push_back(std::make_unique<KeyThief>()); });
    // Built by hand rather than through Open, so that EXPECT_THROW covers Initialise alone.
    SaveDataManager store(*m_prefs);
    EXPECT_THROW(store.Initialise(&provider), std::logic_error);
}
