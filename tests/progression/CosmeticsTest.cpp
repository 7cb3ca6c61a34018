/*
 * Drives the cosmetic manager through its public calls and compares three views of the result: the
 * lists in memory, the events raised and the values in the save store. The fixture starts a store
 * hub, writes equipped, unlocked and skipped events into a text journal, and hands out a manager
 * whose catalogue is stored under "thrower". Configuration reads the store, so a test that wants
 * damaged data has to plant it before asking for the manager. The other tests configure first,
 * then unlock, skip, equip or cycle and look at what changed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Debugger.h"
#include "core/ServiceSlot.h"
#include "core/SharedSystems.h"
#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "progression/CosmeticManager.h"
#include "tests/progression/GameStore.h"
#include "tests/support/TestApp.h"

using VLGameplay::CosmeticData;
using VLGameplay::CosmeticManager;
using VLGameplay::UnlockManager;
using List = std::vector<std::string>;

namespace
{
// Each field is derived from the id, so a test can predict it: "A" gives the path
// "Prefabs/Cosmetics/A", which is what GetEquipped() is compared with further down.
CosmeticData Look(const std::string& id) { return CosmeticData{id, "name of " + id, "Prefabs/Cosmetics/" + id, "picture " + id}; }

class CosmeticsTest : public testing_support::AppTest
{
protected:
    // The three listeners capture this fixture and are added through static functions of
    // UnlockManager, so their tokens are kept for TearDown to remove.
    void SetUp() override
    {
        AppTest::SetUp();
        hub.Start();
        events.push_back(UnlockManager::AddCosmeticEquipped([this](const std::string& id) { journal.push_back("equipped " + id); }));
        unlocked = UnlockManager::AddCosmeticUnlocked([this](const std::string& id) { journal.push_back("unlocked " + id); });
        skipped = UnlockManager::AddCosmeticSkipped([this](const std::string& id) { journal.push_back("skipped " + id); });
    }
    // Listeners go first, while the journal they write to still exists. One test calls this and
    // SetUp by hand between its cases, so the pair has to work more than once on the same fixture.
    void TearDown() override
    {
        for (auto t : events) UnlockManager::RemoveCosmeticEquipped(t);
        UnlockManager::RemoveCosmeticUnlocked(unlocked);
        UnlockManager::RemoveCosmeticSkipped(skipped);
        hub.Stop();
        AppTest::TearDown();
    }
    // A manager over the catalogue, configured as at its first frame.
    CosmeticManager& Manager(std::vector<std::string> ids = {"A", "B", "C"})
    {
        std::vector<CosmeticData> catalogue;
        for (const auto& id : ids) catalogue.push_back(Look(id));
        CosmeticManager* manager = CosmeticManager::Instance();
        // The first id becomes the default look, so ids must hold at least one entry: front() of
        // an empty vector is undefined.
        manager->SetCatalogue(catalogue, catalogue.front(), "thrower");
        RunFrames(1);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // function has to return a reference.
        EXPECT_TRUE(manager->IsConfigured());
        return *manager;
    }
    // Reads past the manager, straight from the store, to tell what was really written from what
    // is only held in memory.
    List Stored(const char* key) { return hub.Store().GetList<std::string>(key, "thrower"); }

    testing_support::GameStore hub;
    // Entries are "kind id" in order of arrival. Tests compare the whole list, so a wrong order or
    // an extra event fails as well.
    std::vector<std::string> journal;
    std::vector<UnlockManager::Token> events;
    UnlockManager::Token unlocked = 0, skipped = 0;
};
} // namespace

// Nothing is unlocked or equipped by the test itself: configuring alone makes A owned, seen and
// current. The stored values are read without any save call in between.
TEST_F(CosmeticsTest, FirstConfigurationOwnsEquipsAndStoresTheDefault)
{
    CosmeticManager& m = Manager();
    UnlockManager& u = m.GetUnlockManager();
    EXPECT_EQ(u.GetUnlockedItems(), List{"A"});
    EXPECT_EQ(u.GetCurrentCosmetic(), "A");
    EXPECT_EQ(u.GetSeenCosmetics(), List{"A"});
    EXPECT_EQ(u.NumberOfCosmeticsSkipped(), 0);
    EXPECT_EQ(Stored("unlocked_items"), List{"A"});
    EXPECT_EQ(Stored("seen_cosmetics"), List{"A"});
    EXPECT_EQ(Stored("skipped_items"), List{});
    // The "?" fallback would show up if the key had not been written.
    EXPECT_EQ(hub.Store().GetString("current_cosmetic", "thrower", "?"), "A");
}

TEST_F(CosmeticsTest, UnlockSkipAndRecycleFollowTheCatalogue)
{
    CosmeticManager& m = Manager();
    UnlockManager& u = m.GetUnlockManager();

    // With true the new look is equipped as well as unlocked; the cycling test passes false and
    // equips in a separate call.
    m.UnlockItemWithClientID("B", true);
    EXPECT_EQ(u.GetUnlockedItems(), (List{"A", "B"}));
    EXPECT_EQ(u.GetCurrentCosmetic(), "B");
    EXPECT_EQ(u.GetSeenCosmetics(), (List{"A", "B"}));
    // The journal has not been cleared since SetUp, so these two entries also show that
    // configuring with the default raised no event. The equip is announced before the unlock.
    EXPECT_EQ(journal, (List{"equipped B", "unlocked B"}));

    journal.clear();
    // Unlocking an owned id again must raise no event and add no duplicate.
    m.UnlockItemWithClientID("B", true);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(u.GetUnlockedItems(), (List{"A", "B"}));

    // Skipping C makes the seen count equal the catalogue: C is fresh again.
    m.SkipItemWithClientID("C");
    // The event is raised although the skip leaves no trace in the lists: A and B seen plus C make
    // 3, the catalogue's size, so C is taken out of both seen and skipped.
    EXPECT_EQ(journal, List{"skipped C"});
    EXPECT_EQ(u.GetSeenCosmetics(), (List{"A", "B"}));
    EXPECT_EQ(u.GetSkippedItems(), List{});
    EXPECT_EQ(Stored("skipped_items"), List{});

    // A skip of an owned id adds nothing, but the lists are still written.
    hub.Store().SetList<std::string>("seen_cosmetics", "thrower", {"stale"});
    m.SkipItemWithClientID("A");
    EXPECT_EQ(u.GetSkippedItems(), List{});
    EXPECT_EQ(Stored("seen_cosmetics"), (List{"A", "B"}));
}

TEST_F(CosmeticsTest, IdsOutsideTheCatalogueAreRefusedWithTheirMessage)
{
    CosmeticManager& m = Manager();
    VLCore::Debugger::SetLoggingEnabled(true, VLCore::SharedSystems::COSMETICS);
    std::vector<std::string> lines;
    // The listener captures a local vector by reference, so it has to be removed before the test
    // ends. Logging for the system is switched on just around the two refused calls.
    int token = engine::Log::AddListener([&](engine::Log::Level, const std::string& text) { lines.push_back(text); });
    m.UnlockItemWithClientID("Z", true);
    m.SkipItemWithClientID("Y");
    engine::Log::RemoveListener(token);
    VLCore::Debugger::SetLoggingEnabled(false, VLCore::SharedSystems::COSMETICS);
    EXPECT_EQ(m.GetUnlockManager().GetUnlockedItems(), List{"A"});
    EXPECT_TRUE(journal.empty());
    auto logged = [&](const std::string& text) {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    };
    // The two spaces after the id are part of the message. The search accepts the text anywhere in
    // a line, so whatever the log puts around it does not matter.
    EXPECT_TRUE(logged("Z  is not a valid unlock id"));
    EXPECT_TRUE(logged("Y  is not a valid client id to skip"));
}

// C is unlocked before B on purpose, so that the order of unlocking (A, C, B) differs from the
// catalogue's (A, B, C). Forwards from C wraps to A, backwards from A wraps to C, and backwards
// again gives B.
TEST_F(CosmeticsTest, CyclingWrapsAmongTheUnlockedInCatalogueOrder)
{
    CosmeticManager& m = Manager();
    m.UnlockItemWithClientID("C", false);
    m.UnlockItemWithClientID("B", false);
    m.EquipCosmetic("C");
    m.CycleForwardsThroughCosmetics();
    EXPECT_EQ(m.GetClientIDOfCurrentCosmetic(), "A");
    m.CycleBackwardThroughCosmetics();
    EXPECT_EQ(m.GetClientIDOfCurrentCosmetic(), "C");
    m.CycleBackwardThroughCosmetics();
    EXPECT_EQ(m.GetClientIDOfCurrentCosmetic(), "B");
    // 1 is B's place in the catalogue; by order of unlocking it would be 2.
    EXPECT_EQ(m.GetIndexBasedOnCurrentEquipped(true), 1);
    // An unknown id is answered with A, the default look.
    EXPECT_EQ(m.GetCosmeticFromClientID("nothing").clientID, "A");
}

// One look would give 0 and is raised to 1, two give 1, five give 4. No frame runs between setting
// the catalogue and asking, so the count must not depend on configuration.
TEST_F(CosmeticsTest, NumberOfCosmeticsIsTheCatalogueLessOneButAtLeastOne)
{
    struct Case
    {
        std::vector<std::string> ids;
        int expected;
    };
    for (const Case& c : {Case{{"A"}, 1}, Case{{"A", "B"}, 1}, Case{{"A", "B", "C", "D", "E"}, 4}})
    {
        CosmeticManager* m = CosmeticManager::Instance();
        std::vector<CosmeticData> catalogue;
        for (const auto& id : c.ids) catalogue.push_back(Look(id));
        m->SetCatalogue(catalogue, catalogue.front(), "n");
        EXPECT_EQ(m->NumberOfCosmetics(), c.expected) << c.ids.size();
    }
}

// Stored lists are outside input: damaged or foreign ones leave the player with the default
// look and clean lists, never without a look.
TEST_F(CosmeticsTest, DamagedStoredUnlocksFallBackToTheDefault)
{
    // damage is applied to the store before the manager is configured; unlocked and current are
    // what must be left afterwards.
    struct Case
    {
        const char* name;
        std::function<void(VLCore::SaveDataManager&)> damage;
        List unlocked;
        std::string current;
    };
    const std::vector<Case> cases = {
        {"unknown ids", [](auto& s) {
             // The unknown id is dropped, B is kept and the default is put in front. Because s is
             // an auto parameter its type is dependent, so the explicit template argument needs
             // the template keyword.
             s.template SetList<std::string>("unlocked_items", "thrower", {"ghost", "B"});
             s.SetString("current_cosmetic", "thrower", "ghost");
         }, {"A", "B"}, "A"},
        {"current names nothing", [](auto& s) {
             s.template SetList<std::string>("unlocked_items", "thrower", {"A", "C"});
             s.SetString("current_cosmetic", "thrower", "");
         }, {"A", "C"}, "A"},
        {"not a list", [](auto& s) {
             // Text that does not read as a list counts as no unlocks. Only the default remains,
             // and the stored choice C falls too because it is no longer owned.
             s.SetString("unlocked_items", "thrower", "{broken");
             s.SetString("current_cosmetic", "thrower", "C");
         }, {"A"}, "A"},
        {"equipped but not owned", [](auto& s) {
             s.template SetList<std::string>("unlocked_items", "thrower", {"A"});
             s.SetString("current_cosmetic", "thrower", "B");
         }, {"A"}, "A"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // gtest calls SetUp once per test, not per case, so each case restarts the app and the hub
        // by hand.
        TearDown();
        SetUp();
        c.damage(hub.Store());
        CosmeticManager& m = Manager();
        EXPECT_EQ(m.GetUnlockManager().GetUnlockedItems(), c.unlocked);
        EXPECT_EQ(m.GetClientIDOfCurrentCosmetic(), c.current);
        // The corrected choice must also be written back, or the bad id would be met again at the
        // next launch.
        EXPECT_EQ(hub.Store().GetString("current_cosmetic", "thrower", "?"), c.current);
        EXPECT_EQ(m.GetEquipped(), "Prefabs/Cosmetics/" + c.current);
    }
}

TEST_F(CosmeticsTest, UnlocksSurviveARestart)
{
    Manager().UnlockItemWithClientID("C", true);
    hub.Restart();
    // With the old manager gone, the next one can know about C only from the store. The frame lets
    // the destruction take effect before Instance() is asked again.
    App().Destroy(CosmeticManager::Instance()->Owner());
    RunFrames(1);
    CosmeticManager& m = Manager();
    EXPECT_EQ(m.GetUnlockManager().GetUnlockedItems(), (List{"A", "C"}));
    EXPECT_EQ(m.GetClientIDOfCurrentCosmetic(), "C");
}
