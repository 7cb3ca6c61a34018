/*
 * Pins down which entries each analytics record carries and in what order. Each case builds a
 * schema, reads its table as a provider would, strips the common head and compares the remaining
 * keys with an expected list. Records of the open kind carry one more key at the end, which the
 * test adds to the expected list itself. A separate test checks the values and the stored number
 * types of the player record.
 */
#include "analytics/CurrencyTransactionSchema.h"
#include "analytics/GameLevelProgressSchema.h"
#include "analytics/PlayerCreatedSchema.h"
#include "analytics/PlayerPopupSchema.h"
#include "analytics/RewardAdOfferedSchema.h"
#include "analytics/SessionSchema.h"
#include "core/save/SaveValue.h"
#include "engine/loop/App.h"
#include "engine/scene/SceneObject.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/support/TestApp.h"

#include <functional>

using namespace VLAnalytics;
using namespace analytics_test;
using VLCore::SaveTable;
using VLCore::SaveValue;

namespace
{
// The keys of a record as a provider receives it, after the five entries every record starts with.
std::vector<std::string> OwnKeys(BaseSchema& schema)
{
    static const std::vector<std::string> COMMON = {"event_info_created", "event_info_timezone_offset",
                                                    "app_session_id", "game_info_id", "game_vendor_id"};
    // Keys are taken in the table's own iteration order, so comparing the lists checks the order
    // of the entries as well as their presence.
    std::vector<std::string> keys;
    for (const auto& [key, value] : schema.GetDataHastable()) keys.push_back(key);
    EXPECT_GE(keys.size(), COMMON.size());
    EXPECT_TRUE(std::equal(COMMON.begin(), COMMON.end(), keys.begin())) << "common entries first, in order";
    return std::vector<std::string>(keys.begin() + std::min(keys.size(), COMMON.size()), keys.end());
}

// Record layouts stand apart from the manager: no provider is needed to read them.
class SchemaLayoutTest : public AnalyticsFixture
{
};
} // namespace

TEST_F(SchemaLayoutTest, EverySchemaAddsItsEntriesInOrderBeforeTheStamps)
{
    struct Case
    {
        const char* name;
        // A function rather than a finished record, so that each schema is built in its own turn
        // in the loop, after the joint key has been renewed.
        std::function<std::shared_ptr<BaseSchema>()> make;
        // Holds only what follows the common entries, and leaves out the joint key, which depends
        // on the schema's base class.
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"session", [] { return std::make_shared<SessionSchema>(SessionSchema::SessionState::ENDED); },
         {"app_action_context", "event_info_type", "event_info_submitted"}},
        {"level progress",
         [] { return std::make_shared<GameLevelProgressSchema>(2, 1, GameLevelProgressSchema::ProgressState::FAIL); },
         {"game_level_value", "game_stage_value", "game_stage_context", "event_info_type", "event_info_submitted"}},
        {"currency",
         [] {
             return std::make_shared<CurrencyTransactionSchema>(CurrencyTransactionSchema::CurrencyType::SOFT, "",
                                                                int64_t(5), int64_t(9), "shop");
         },
         {"game_currency_type", "game_currency_adjustment", "game_currency_balance", "game_currency_context",
          "event_info_type", "event_info_submitted"}},
        {"pop-up, closed later",
         [] {
             // The close type and the value are set after construction, yet their entries must
             // still stand before the type and submission stamps. A layout that simply appended
             // late values would fail here.
             auto popup = std::make_shared<PlayerPopupSchema>("settings");
             popup->SetCloseType("closed");
             popup->SetValue(2);
             return popup;
         },
         {"app_action_type", "app_action_context", "app_action_value", "event_info_type", "event_info_submitted"}},
        {"reward offers",
         [] {
             // The count is also set after construction and must come out ahead of the stamps.
             auto offers = std::make_shared<RewardAdOfferedSchema>();
             offers->SetOfferedCount(1);
             return offers;
         },
         {"app_ad_value", "event_info_type", "event_info_submitted"}},
        {"player created", [] { return std::make_shared<PlayerCreatedSchema>("FR", std::vector<std::string>{"s1"},
                                                                             PlayerCreatedSchema::Screen{720, 1280, 320}); },
         {"game_device_platform", "game_device_version", "game_device_model", "game_device_os",
          "game_device_screen_dpi", "game_device_screen_height", "game_device_screen_width",
          "game_device_system_memory", "game_device_processor_type", "game_device_country", "game_segment_id",
          "game_device_screen_size", "game_device_type", "event_info_type", "event_info_submitted"}},
    };
    OpenSchema::NewJointKey(); // open records then also carry the joint key, last
    for (const auto& c : cases)
    {
        // Names the case in any failure below, including those raised inside OwnKeys.
        SCOPED_TRACE(c.name);
        auto schema = c.make();
        std::vector<std::string> expected = c.keys;
        // The schema's real type decides, so a case need not say which kind it is. For an open
        // record with the keys {a, event_info_type, event_info_submitted}, the joint key becomes
        // the fourth and last.
        if (dynamic_cast<OpenSchema*>(schema.get())) expected.push_back("event_join_id");
        EXPECT_EQ(OwnKeys(*schema), expected);
        // Reading must not change the record's shape: stamps added again at each read would
        // lengthen the list or move entries.
        EXPECT_EQ(OwnKeys(*schema), expected) << "a second read keeps the layout";
    }
}

TEST_F(SchemaLayoutTest, ThePlayerRecordNamesThePlatformAndTheFrameworkVersion)
{
    // The screen is given as width, height and dpi, in that order. The record lists them as dpi,
    // height, width, so the values are checked by name.
    PlayerCreatedSchema created("FR", {"s1", "s2"}, {720, 1280, 320});
    const SaveTable& t = created.GetDataDictionary();
    EXPECT_EQ(TextOf(t, "game_device_platform"), "android");
    // The framework's version, as the use statistics record it, whatever the game's own version is.
    EXPECT_EQ(TextOf(t, "game_device_version"), "0.0.1.0");
    EXPECT_EQ(TextOf(t, "game_device_country"), "FR");
    // Several segments are joined with a comma and no space into one text entry.
    EXPECT_EQ(TextOf(t, "game_segment_id"), "s1,s2");
    // Width and height are stored as 32-bit integers but the density as a float, so each is read
    // with its own type.
    EXPECT_EQ(t.Find("game_device_screen_width")->Get<int32_t>(), 720);
    EXPECT_EQ(t.Find("game_device_screen_height")->Get<int32_t>(), 1280);
    EXPECT_FLOAT_EQ(t.Find("game_device_screen_dpi")->Get<float>(), 320.0f);
}
