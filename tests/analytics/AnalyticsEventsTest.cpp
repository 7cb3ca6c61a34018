/*
 * Checks the two routes analytics data can take. Named events go through AnalyticsHandler to its
 * providers, which write short texts such as "A.Event:x" into a list; schema records go through
 * AnalyticsManager to a provider that collects their tables. Each fixture swaps in recording
 * providers, so a test compares exactly what was sent and in what order. Providers, the hub and
 * the clock are shared across tests, so set-up and tear-down put them back in a fixed order.
 */
#include "analytics/AnalyticsHandler.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/CurrencyTransactionSchema.h"
#include "analytics/Events.h"
#include "analytics/GameLevelProgressSchema.h"
#include "analytics/Params.h"
#include "analytics/PlayerCreatedSchema.h"
#include "analytics/PlayerPopupSchema.h"
#include "analytics/RewardAdOfferedSchema.h"
#include "analytics/RewardAdOfferedTrigger.h"
#include "analytics/SessionSchema.h"
#include "startup/Ostrel.h"
#include "engine/loop/Time.h"
#include "engine/net/Crypto.h"
#include "engine/net/Encoding.h"
#include "tests/analytics/AnalyticsFixture.h"

#include <regex>

using namespace VLAnalytics;
using namespace analytics_test;
using VLCore::SaveTable;
using VLCore::SaveValue;

namespace
{
// Providers are registered through a handler but cleared through the class, so they outlast any
// one handler and must be emptied around each test.
class HandlerTest : public AnalyticsFixture
{
protected:
    void SetUp() override
    {
        AnalyticsFixture::SetUp();
        // A handler with only our recording providers (Initialize would add the real ones).
        handler.EnableEvents(true);
        handler.SetSampling();
        AnalyticsHandler::ClearProviders();
        auto a = std::make_unique<RecordingProvider>(calls, "A");
        auto b = std::make_unique<RecordingProvider>(calls, "B");
        // The raw pointers are taken before the moves below, which leave a and b null.
        first = a.get();
        second = b.get();
        handler.RegisterProvider(std::move(a));
        handler.RegisterProvider(std::move(b));
    }
    void TearDown() override
    {
        handler.EnableEvents(true);
        // The providers write into this fixture's calls vector, so they must go before the fixture
        // does.
        AnalyticsHandler::ClearProviders();
        AnalyticsFixture::TearDown();
    }

    AnalyticsHandler handler;
    std::vector<std::string> calls;
    // Not owned: these are valid only until ClearProviders destroys the providers.
    RecordingProvider* first = nullptr;
    RecordingProvider* second = nullptr;
};

// Gives each test a new manager, so open records and key numbering start afresh.
class ManagerTest : public AnalyticsFixture
{
protected:
    void SetUp() override
    {
        AnalyticsFixture::SetUp();
        manager = std::make_unique<AnalyticsManager>();
        manager->RegisterProvider(std::make_unique<RecordingBaseProvider>(received));
    }
    void TearDown() override
    {
        // The hub may still hold a raw pointer to the manager, so it is emptied before the manager
        // is destroyed.
        VLCore::Ostrel::Instance().Clear();
        // Members are destroyed in reverse order, which would take received first. The explicit
        // reset removes the manager and its provider while that vector still exists.
        manager.reset();
        AnalyticsFixture::TearDown();
    }
    // Reduces the received tables to one word each, so a test can compare the whole sending order
    // at once. A flush is recorded as a table with a FLUSH entry and has no event type to read.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& table : received)
            names.push_back(table.Contains("FLUSH") ? "FLUSH" : TextOf(table, "event_info_type"));
        return names;
    }

    std::unique_ptr<AnalyticsManager> manager;
    std::vector<SaveTable> received;
};
} // namespace

TEST_F(HandlerTest, ParameterTextsAreFilteredAndNumbersPassUnchanged)
{
    handler.SendEvent("sound_toggled", "status", SaveValue("a b/c-d"));
    ASSERT_TRUE(second->lastParameters);
    // The space, the slash and the hyphen each became an underscore.
    EXPECT_EQ(TextOf(*second->lastParameters, "status"), "a_b_c_d");

    // Four entries under three names: upgrade_id comes twice, which is why the size below is 3.
    handler.SendEvent("upgrade_pressed", {{"upgrade_cost", SaveValue(int32_t(250))},
                                          {"reward_used", SaveValue(false)},
                                          {"upgrade_id", SaveValue("speed-1")},
                                          {"upgrade_id", SaveValue("speed 2")}});
    const SaveTable& p = *second->lastParameters;
    EXPECT_EQ(p.Find("upgrade_cost")->Get<int32_t>(), 250);
    EXPECT_EQ(p.Find("reward_used")->Get<bool>(), false);
    EXPECT_EQ(TextOf(p, "upgrade_id"), "speed_2") << "a repeated name keeps the last value";
    EXPECT_EQ(p.Size(), 3u);
    // Filtering changes texts only, so a float comes back equal.
    EXPECT_EQ(AnalyticsHandler::Filter(SaveValue(1.5f)), SaveValue(1.5f));
}

TEST_F(HandlerTest, WhiteAndBlackListsChooseTheProvidersAnEventReaches)
{
    // A now accepts nothing but "x", and B accepts everything except "x", so each event below
    // reaches exactly one of them.
    first->SetWhiteList({"x"});
    second->SetBlackList({"x"});
    handler.SendEvent("x");
    handler.SendEvent("y");
    // "X" is missing from A's white list and from B's black list, so only B gets it.
    handler.SendEvent("X"); // names compare exactly
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Event:x", "B.Event:y", "B.Event:X"}));

    calls.clear();
    // Setting the sampling again lifts both lists: B, which had refused "x", now receives it.
    handler.SetSampling();
    handler.SendEvent("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Event:x", "B.Event:x"}));
}

TEST_F(HandlerTest, DisablingDropsNamedEventsAndReportsButNotRecords)
{
    std::vector<SaveTable> records;
    // The records route has its own manager, to show that the handler's switch does not reach it.
    AnalyticsManager manager;
    manager.RegisterProvider(std::make_unique<RecordingBaseProvider>(records));

    // The next five calls are dropped: the plain event, the progression, the ad, the error and the
    // start of the timed event.
    handler.EnableEvents(false);
    handler.SendEvent("settings_pressed");
    handler.SendProgressionEvent(1, 0, AnalyticsHandler::ProgressPhase::LEVEL_PROGRESS,
                                 AnalyticsHandler::ProgressState::START, -1);
    handler.LogAdEvent("ad");
    handler.LogErrorEvent("oops", "bad");
    handler.StartTimeEvent("timed", nullptr);
    handler.StopTimedEvent("timed"); // still sent: a timed event never stays open
    GameLevelProgressSchema record(1, 0, AnalyticsHandler::ProgressState::START);
    manager.LogEvent(record);
    // Each call reaches all providers in the order they were registered, so A comes before B.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.StopTimed:timed", "B.StopTimed:timed"}));
    EXPECT_EQ(records.size(), 1u);

    calls.clear();
    handler.EnableEvents(true);
    handler.SendProgressionEvent(2, 1, AnalyticsHandler::ProgressPhase::LEVEL_PROGRESS,
                                 AnalyticsHandler::ProgressState::COMPLETE, 0);
    // Pausing flushes each provider once; resuming adds no entry.
    handler.DoOnPause(true);
    handler.DoOnPause(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Progression:2/1", "B.Progression:2/1", "A.FlushSession",
                                               "B.FlushSession"}));
}

TEST_F(ManagerTest, CommonFieldsComeFirstAndStampsAreAddedWhenRead)
{
    // The first time is in force while the schema is built and the second while it is logged, so
    // the created and submitted stamps must differ.
    engine::Clock::SetNow([] { return int64_t(1700000000123); });
    engine::Clock::SetUtcOffsetMinutes([] { return -210; }); // -3:30 truncates to -3
    SessionSchema schema(SessionSchema::SessionState::STARTED);
    engine::Clock::SetNow([] { return int64_t(1700000009999); });
    manager->LogEvent(schema);
    // The real clock is restored before the first ASSERT, which would leave the test on failure
    // and pass the fake time on to later tests.
    engine::Clock::UseSystem();

    ASSERT_EQ(received.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : received[0]) keys.push_back(key);
    // The order matters as well as the set: common fields first, then the schema's own context,
    // then the type and the submission stamp added at sending.
    EXPECT_EQ(keys, (std::vector<std::string>{"event_info_created", "event_info_timezone_offset", "app_session_id",
                                              "game_info_id", "game_vendor_id", "app_action_context",
                                              "event_info_type", "event_info_submitted"}));
    const SaveTable& t = received[0];
    EXPECT_EQ(t.Find("event_info_created")->Get<int64_t>(), 1700000000123);
    EXPECT_EQ(t.Find("event_info_submitted")->Get<int64_t>(), 1700000009999);
    EXPECT_EQ(t.Find("event_info_timezone_offset")->Get<int32_t>(), -3);
    EXPECT_EQ(TextOf(t, "game_info_id"),
              engine::Application::CompanyName() + "." + engine::Application::ProductName());
    EXPECT_EQ(TextOf(t, "app_action_context"), "STARTED");
    EXPECT_EQ(TextOf(t, "event_info_type"), "app_session");
    EXPECT_FALSE(t.Contains("event_join_id")) << "closed records carry no joint key";
}

TEST_F(ManagerTest, ValuesOfTheWrongTypeAreDroppedSilently)
{
    using namespace AnalyticParameterTypes;
    RewardAdOfferedSchema schema;
    EXPECT_EQ(schema.OfferedCount(), 0) << "read as 0 while unset";
    schema.SetDictValue<AppAdValue>(int64_t(5));  // takes 32-bit values only
    schema.SetDictValue<AppAdValue>(std::string("5"));
    schema.SetDictValue<AppAdValue>(SaveValue(2.5f));
    // The three refused writes leave no entry at all, not one holding 0.
    EXPECT_FALSE(schema.GetDataDictionary().Contains("app_ad_value"));
    schema.SetDictValue<AppAdValue>(int32_t(4));
    EXPECT_EQ(schema.OfferedCount(), 4);
    // The entry holds 4, yet a 64-bit read gives 0, because values are not widened. A 0 can
    // therefore mean unset or read with the wrong type.
    EXPECT_EQ((schema.GetDictValue<AppAdValue, int64_t>()), 0) << "asked with another type";
    schema.SetDictValue<AppActionType>("popup"); // character arrays are texts
    EXPECT_EQ((schema.GetDictValue<AppActionType, std::string>()), "popup");
    // A parameter's key need not follow its class name, so the texts are pinned here.
    EXPECT_EQ(GetParameterType<AppAdBid>().Name(), "app_ad_bid_usd");
    EXPECT_EQ(GetParameterType<EventJointID>().Name(), "event_join_id");
    EXPECT_EQ(GetParameterType<GameStageRewardUsed>().Type(), AnalyticParameterValueType::Bool);
    EXPECT_EQ(&GetParameterType<AppAdBid>(), &GetParameterType<AppAdBid>()) << "one instance per class";
}

TEST_F(ManagerTest, KeysCountUpAndATakenKeyIsRefused)
{
    EXPECT_EQ(manager->AddOpenEventWithKey(std::make_shared<PlayerPopupSchema>("a")), 0);
    EXPECT_EQ(manager->AddOpenEventWithKey(std::make_shared<PlayerPopupSchema>("b")), 1);
    // Closing key 0 does not give its number back; the count goes on from 2.
    manager->CloseOpenEventWithKey<PlayerPopupSchema>(0);
    // Joining under a key the counter has not reached creates a record there without moving the
    // counter.
    manager->GetOpenOrJoinEventWithKey<RewardAdOfferedSchema>(2);
    EXPECT_EQ(manager->AddOpenEventWithKey(std::make_shared<PlayerPopupSchema>("c")), -1) << "key 2 is taken";
    manager->CloseAnyOpenEvents();
    // The refused attempt did not use up a number, so once key 2 is free it is the next one given
    // out.
    EXPECT_EQ(manager->AddOpenEventWithKey(std::make_shared<PlayerPopupSchema>("d")), 2);
    EXPECT_EQ(manager->AddOpenEventWithKey(std::make_shared<PlayerPopupSchema>("e")), 3) << "never reused";
}

TEST_F(ManagerTest, TwoPopupsGetTheirOwnKeysAndCarryTheLatestJointKey)
{
    int first = manager->AddOpenEventWithKey(std::make_shared<PlayerPopupSchema>("settings"));
    int second = manager->AddOpenEventWithKey(std::make_shared<PlayerPopupSchema>("offline_earnings"));
    // Read after both records are open, and copied so that it can be compared with what each of
    // them sends.
    std::string joint = *OpenSchema::JointKey();
    // This is the form of a random (version 4) UUID in lower case: the third group starts with 4
    // and the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(joint, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << joint;
    manager->GetOpenEventWithKey<PlayerPopupSchema>(first)->SetCloseType("closed");
    manager->GetOpenEventWithKey<PlayerPopupSchema>(second)->SetValue(3);
    // Asking with the wrong class gives null and leaves the record in place, so the close below
    // still finds it.
    EXPECT_EQ(manager->GetOpenEventWithKey<RewardAdOfferedSchema>(first), nullptr) << "another class";
    manager->CloseOpenEventWithKey<PlayerPopupSchema>(first);
    manager->CloseOpenEventWithKey<PlayerPopupSchema>(second);
    manager->CloseOpenEventWithKey<PlayerPopupSchema>(second); // already closed: nothing
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(TextOf(received[0], "app_action_type"), "settings");
    EXPECT_EQ(TextOf(received[0], "app_action_context"), "closed");
    EXPECT_EQ(TextOf(received[1], "app_action_type"), "offline_earnings");
    EXPECT_EQ(received[1].Find("app_action_value")->Get<int32_t>(), 3);
    // Both records carry the same key, including the one opened first.
    EXPECT_EQ(TextOf(received[0], "event_join_id"), joint);
    EXPECT_EQ(TextOf(received[1], "event_join_id"), joint);
}

TEST_F(ManagerTest, OpeningAClassTwiceKeepsTheFirstRecord)
{
    auto kept = std::make_shared<PlayerPopupSchema>("first");
    manager->AddOpenEvent(kept);
    manager->AddOpenEvent(std::make_shared<PlayerPopupSchema>("second"));
    // Compares the pointers, so it proves the very same object was kept, not an equal one.
    EXPECT_EQ(manager->GetOpenEvent<PlayerPopupSchema>(), kept);
    manager->CloseOpenEvent<PlayerPopupSchema>();
    // The second close finds nothing open, and "second" was never stored, so only one record
    // arrives.
    manager->CloseOpenEvent<PlayerPopupSchema>();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(TextOf(received[0], "app_action_type"), "first");
}

TEST_F(ManagerTest, ThreeOffersMakeOneRecordSentAtTheFlush)
{
    // The trigger finds the manager through the hub, as in the game.
    VLCore::Ostrel::Instance().Clear();
    // Only the manager is given; the trigger reports through records and needs no handler here.
    VLCore::Ostrel::Instance().InitialiseAnalyticsOstrel(nullptr, manager.get());
    RewardAdOfferedTrigger trigger;
    // The first call opens the record and the next two join it, so the count reaches 3 with
    // nothing sent yet.
    for (int i = 0; i < 3; ++i) trigger.IncrementCounter();
    EXPECT_TRUE(received.empty());
    // Open records are closed before the providers are flushed, so the offer record comes ahead of
    // the FLUSH mark.
    manager->FlushSession();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(TextOf(received[0], "event_info_type"), "ad_reward_offered");
    EXPECT_EQ(received[0].Find("app_ad_value")->Get<int32_t>(), 3);
    EXPECT_TRUE(received[1].Contains("FLUSH"));
    // A later join starts a fresh record.
    trigger.IncrementCounter();
    // The count is 1, not 4, because the flush closed the earlier record.
    EXPECT_EQ(manager->GetOpenEvent<RewardAdOfferedSchema>()->OfferedCount(), 1);
}

TEST_F(ManagerTest, PauseSendsTheSessionEndThenOpenRecordsThenFlushesAndResumeStartsAgain)
{
    // One record is held by class and one by key, as the manager must empty both kinds on a pause.
    manager->AddOpenEvent(std::make_shared<PlayerPopupSchema>("by_class"));
    manager->AddOpenEventWithKey(std::make_shared<PlayerPopupSchema>("by_key"));
    manager->DoOnPause(true);
    manager->DoOnPause(false);
    // The first four entries come from the pause and the last from the resume. FLUSH has to follow
    // the records, so that they are part of what is flushed.
    EXPECT_EQ(Names(), (std::vector<std::string>{"app_session", "player_popup", "player_popup", "FLUSH", "app_session"}));
    EXPECT_EQ(TextOf(received[0], "app_action_context"), "ENDED");
    EXPECT_EQ(TextOf(received[1], "app_action_type"), "by_class");
    EXPECT_EQ(TextOf(received[2], "app_action_type"), "by_key");
    EXPECT_EQ(TextOf(received[4], "app_action_context"), "STARTED");
}

TEST_F(ManagerTest, ARecordDisplacedFromItsKeyIsSentNotLost)
{
    int key = manager->AddOpenEventWithKey(std::make_shared<PlayerPopupSchema>("popup"));
    // The key holds a popup, so asking for another class closes and sends that popup and puts a
    // new record in its place.
    auto joined = manager->GetOpenOrJoinEventWithKey<RewardAdOfferedSchema>(key);
    // Now the class matches, so the same record is returned and nothing more is sent.
    EXPECT_EQ(manager->GetOpenOrJoinEventWithKey<RewardAdOfferedSchema>(key), joined);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(TextOf(received[0], "app_action_type"), "popup");
}

TEST_F(ManagerTest, SchemaEntries)
{
    using State = AnalyticsHandler::ProgressState;
    using Currency = CurrencyTransactionSchema::CurrencyType;
    GameLevelProgressSchema complete(4, 2, State::COMPLETE);
    // A reference into the schema, valid because complete is a named object that lives to the end
    // of the test.
    const SaveTable& level = complete.GetDataDictionary();
    EXPECT_EQ(level.Find("game_level_value")->Get<int32_t>(), 4);
    EXPECT_EQ(level.Find("game_stage_value")->Get<int32_t>(), 2);
    EXPECT_EQ(TextOf(level, "game_stage_context"), "complete");
    // The temporary schema lasts until the end of the full expression, long enough for its table
    // to be read.
    EXPECT_EQ(TextOf(GameLevelProgressSchema(0, 0, State::FAIL).GetDataDictionary(), "game_stage_context"), "fail");
    EXPECT_EQ(TextOf(GameLevelProgressSchema(0, 0, State::START).GetDataDictionary(), "game_stage_context"), "start");

    struct Case
    {
        Currency type;
        const char* code;
        const char* expected;
    };
    // A soft currency adds its code after an underscore, and an empty code leaves no trailing
    // underscore. A hard currency ignores the code.
    for (auto [type, code, expected] : {Case{Currency::SOFT, "gems", "soft_currency_gems"},
                                        Case{Currency::SOFT, "", "soft_currency"},
                                        Case{Currency::HARD, "gems", "hard_currency"},
                                        Case{Currency::HARD, "", "hard_currency"}})
    {
        // A spend of 20 that leaves 80: the adjustment is signed, and the balance is stored as
        // given.
        CurrencyTransactionSchema schema(type, code, -20, 80, "upgrade");
        const SaveTable& t = schema.GetDataDictionary();
        EXPECT_EQ(TextOf(t, "game_currency_type"), expected);
        EXPECT_EQ(t.Find("game_currency_adjustment")->Get<int64_t>(), -20);
        EXPECT_EQ(t.Find("game_currency_balance")->Get<int64_t>(), 80);
        EXPECT_EQ(TextOf(t, "game_currency_context"), "upgrade");
    }

    // 1080 x 1920 at 300 dpi is a 7.3-inch diagonal; at 440 dpi it is 5.0 inches.
    EXPECT_EQ(TextOf(PlayerCreatedSchema("GB", {"a", "b"}, {1080, 1920, 300}).GetDataDictionary(), "game_device_type"),
              "TABLET");
    // Only the density differs from the tablet case, so the type must follow from the physical
    // size and not from the pixel count.
    PlayerCreatedSchema phone("GB", {"a", "b"}, {1080, 1920, 440});
    EXPECT_EQ(TextOf(phone.GetDataDictionary(), "game_device_type"), "MOBILE");
    // The segments are joined with a comma and no space.
    EXPECT_EQ(TextOf(phone.GetDataDictionary(), "game_segment_id"), "a,b");
    // The diagonal is the root of 1080² + 1920², about 2202.9 pixels, and 2202.9 / 440 is about
    // 5.007 inches.
    EXPECT_NEAR(phone.GetDataDictionary().Find("game_device_screen_size")->Get<float>(), 5.007f, 0.001f);
    EXPECT_STREQ(Events::PROGRESS_REWARD, "progress_reward");
    EXPECT_STREQ(Params::COSMETIC_ID, "cosmetic_id");
}

TEST_F(ManagerTest, VendorIdForms)
{
    // An MD5 digest is 16 bytes, which gives the 32 upper-case hex digits checked below.
    const std::string digest = engine::net::Encoding::HexUpper(engine::net::Crypto::Md5("device-1234"));
    EXPECT_EQ(VendorID::FromDeviceIdentifier("device-1234"), digest);
    EXPECT_TRUE(std::regex_match(digest, std::regex("[0-9A-F]{32}")));
    // "n/a" stands for a device without an identifier, so an id is generated and marked with a
    // prefix instead of hashing that text.
    std::string generated = VendorID::FromDeviceIdentifier("n/a");
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix. It is an ASSERT because the next line cuts the prefix off.
    ASSERT_EQ(generated.rfind(VendorID::GeneratedPrefix(), 0), 0u) << generated;
    EXPECT_TRUE(std::regex_match(generated.substr(VendorID::GeneratedPrefix().size()), std::regex("[0-9A-F]{32}")));

    // Made once from this device, stored, and the same on the next run.
    std::string id = VendorID::get();
    EXPECT_EQ(id, VendorID::FromDeviceIdentifier(engine::Device::UniqueIdentifier()));
    Restart();
    // Reading the store directly after the restart shows that the id was really saved and not just
    // remembered.
    EXPECT_EQ(Store().GetString("vendor_id"), id);
    // The store takes the sub-key before the value, unlike the access object. The text differs
    // from the device's own id, so getting it back proves that the stored value wins.
    Store().SetString("vendor_id", "", "STORED");
    EXPECT_EQ(VendorID::get(), "STORED") << "a stored id is never made again";
}
