/*
 * Drives the start-up object through boot, frames, pause, quit, restart and destruction, and
 * checks what the hub hands out, in what order listeners are told, and what reaches the
 * preferences. A test normally calls Boot and then RunFrames, because the start-up resume and the
 * permission request wait for the first frame. Subscriptions and probes append text to the shared
 * m_journal, so order is checked by comparing positions in it. Anything that start-up itself reads
 * or raises has to be prepared before Boot.
 */
#include <filesystem>
#include <fstream>

#include "core/AppDelegateLoudspeaker.h"
#include "core/CoreEvents.h"
#include "core/Debugger.h"
#include "core/SharedSystems.h"
#include "startup/Velorn.h"
#include "core/save/BucketUseStats.h"
#include "core/stats/UseStatsManager.h"
#include "engine/content/ContentLoader.h"
#include "engine/device/Application.h"
#include "tests/core/StartUpFixture.h"

using namespace core_tests;
using VLCore::Bootstrap;
using VLCore::Ostrel;

namespace
{
// Notes, when its object comes to life, its name and whether every service was reachable.
class LifeProbe : public engine::Component
{
public:
    // The journal is kept by reference and must outlive the component. The probe writes into the
    // very list that the test compares.
    explicit LifeProbe(Journal& journal) : m_journal(journal) {}
    // The four pointers are sampled at the moment of creation, so a single null is enough to
    // change the text and fail the exact comparison in the test.
    void OnCreate() override
    {
        Ostrel& hub = Ostrel::Instance();
        bool all = hub.Core() && hub.Analytics() && hub.Audio() && hub.Haptics();
        m_journal.push_back(Owner().Name() + (all ? " with all services" : " missing a service"));
    }

private:
    Journal& m_journal;
};
} // namespace

TEST_F(StartUpTest, StartUpFillsTheHubInOrderThenSwitchesOnTheGameObjectsInArrayOrder)
{
    // At the relay step (inside the core step) neither the core access nor the audio access exists yet.
    bool coreAtRelay = true, audioAtRelay = true;
    // Both flags start as true, so a handler that never runs fails the EXPECT_FALSE checks just as
    // a service that exists too early would. The subscription has to be made before Boot, which
    // raises the event.
    engine::Subscription ready(VLCore::AppDelegateLoudspeaker::ApplicationReadyToRecieveMessages, [&] {
        coreAtRelay = Ostrel::Instance().Core() != nullptr;
        audioAtRelay = Ostrel::Instance().Audio() != nullptr;
    });
    std::vector<engine::SceneObject*> order;
    // The names are not in alphabetical order: switching the objects on sorted by name would
    // journal First, Second, Third and fail.
    for (const char* name : {"Second", "First", "Third"})
    {
        auto& holder = engine::SceneObject::Create(name);
        // Must come before AddComponent. On an active object the probe would come to life here,
        // with the hub still empty, instead of when Boot switches the object on.
        holder.SetActive(false);
        holder.AddComponent<LifeProbe>(m_journal);
        order.push_back(&holder);
    }
    Bootstrap& boot = Boot(order);

    EXPECT_FALSE(coreAtRelay);
    EXPECT_FALSE(audioAtRelay);
    EXPECT_EQ(m_journal, (Journal{"Second with all services", "First with all services", "Third with all services"}));
    EXPECT_EQ(Bootstrap::Instance(), &boot);
    EXPECT_TRUE(boot.Owner().SurvivesSceneLoads());
    for (const char* name : {"AppDelegateLoudspeaker", "DeviceSettingsManager", "Haptics"})
    {
        // The null check is an ASSERT because the next line dereferences the object.
        engine::SceneObject* made = App().FindObjectByName(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_TRUE(made->SurvivesSceneLoads()) << name;
    }
    EXPECT_TRUE(VLCore::NativePlugin::Broadcasting());
    EXPECT_EQ(Ostrel::Instance().Core()->GetSaveDataManager(), boot.GetSaveDataManager());
    EXPECT_EQ(Ostrel::Instance().Core()->GetCanvas(), m_canvas);
    EXPECT_EQ(Ostrel::Instance().Audio()->GetAudioManager()->CurrentSnapshot(), "All") << "a fresh install plays everything";
}

TEST_F(StartUpTest, TheFirstSceneBootsThroughTheStartUpObject)
{
    // Boot is not called here; the start-up component has to come out of the loaded scene itself.
    ASSERT_NE(App().LoadSceneNow("Main"), nullptr);
    Bootstrap* boot = Bootstrap::Instance();
    ASSERT_NE(boot, nullptr);
    EXPECT_NE(Ostrel::Instance().Haptics(), nullptr);
    ASSERT_NE(Ostrel::Instance().Core()->GetCanvas(), nullptr);
    EXPECT_EQ(Ostrel::Instance().Core()->GetCanvas()->Name(), "CoreCanvas");
    for (auto& holder : boot->m_sceneExecutionOrder)
    {
        ASSERT_TRUE(holder) << "every execution-order entry names an object of the scene";
        EXPECT_TRUE(holder->ActiveSelf()) << holder->Name();
    }
    // The loop above passes without checking anything when the list is empty, so the list must
    // also be shown to have entries.
    EXPECT_FALSE(boot->m_sceneExecutionOrder.empty());
}

TEST_F(StartUpTest, ASecondStartUpComponentRemovesItsObjectAndCreatesNothing)
{
    Bootstrap& first = Boot();
    VLCore::SaveDataManager* store = first.GetSaveDataManager();
    // The baseline is taken after the first boot. The second object raises the count by one, so an
    // equal count at the end means it has gone and left nothing behind.
    size_t objects = App().Objects().size();

    auto& second = engine::SceneObject::Create("Later Bootstrap");
    second.AddComponent<Bootstrap>();
    // The frame gives the removal time to take effect before the objects are looked up and
    // counted.
    RunFrames(1);

    EXPECT_EQ(App().FindObjectByName("Later Bootstrap"), nullptr);
    EXPECT_EQ(App().Objects().size(), objects) << "no second relay, device or haptics object";
    EXPECT_EQ(Bootstrap::Instance(), &first);
    EXPECT_EQ(Ostrel::Instance().Core()->GetSaveDataManager(), store);
    EXPECT_EQ(Store().GetInt(VLCore::BucketUseStats::KEY_STATS_BOOT_COUNT), 1) << "the boot is counted once";
}

TEST_F(StartUpTest, WrongTypedUseCountsStopNeitherStartUpNorThePauseSave)
{
    // A plain record is read as the key table itself.
    const std::string damaged = "{\"stats_boot_count\":\"many\", \"stats_session_count\":\"lots\"}";
    // Stored and saved before Boot, so that start-up finds text where it expects numbers.
    engine::Preferences::Shared().SetString(VLCore::BucketUseStats::BUCKET_KEY, damaged);
    engine::Preferences::Shared().Save();

    Boot();
    RunFrames(1);
    ASSERT_NE(Ostrel::Instance().Core(), nullptr) << "start-up completed";
    EXPECT_EQ(Store().GetInt(VLCore::BucketUseStats::KEY_STATS_BOOT_COUNT), 1) << "counted from the default";
    App().NotifyPause(true);
    EXPECT_FALSE(engine::Preferences::Shared().HasUnsavedChanges()) << "the pause saved";
    // A second reader on the same file sees what was committed, not what the shared instance holds
    // in memory. The damaged text must survive under the ".corrupt" key while the record itself is
    // replaced.
    engine::Preferences reader(engine::Preferences::Shared().File());
    EXPECT_EQ(reader.GetString(std::string(VLCore::BucketUseStats::BUCKET_KEY) + ".corrupt"), damaged);
    EXPECT_NE(reader.GetString(VLCore::BucketUseStats::BUCKET_KEY), damaged);
}

TEST_F(StartUpTest, ResumeNeitherFlushesNorSavesWhilePauseDoesBothBeforeTheLowPriorityListeners)
{
    Boot();
    // Attached before the first frame, so that the start-up resume is the first thing journalled.
    AttachJournal();
    // The suffix is worked out when the listener runs, so one entry records both its place in the
    // order and whether the record was already committed: "high 1" before the save, "low 1 saved"
    // after it.
    engine::Subscription high(VLCore::CoreEvents::HighPriorityPause, [&](bool paused) {
        m_journal.push_back(std::string("high ") + (paused ? "1" : "0") +
                            (CommittedHasKey(VLCore::BucketUseStats::BUCKET_KEY) ? " saved" : ""));
    });
    engine::Subscription low(VLCore::CoreEvents::LowPriorityPause, [&](bool paused) {
        m_journal.push_back(std::string("low ") + (paused ? "1" : "0") +
                            (CommittedHasKey(VLCore::BucketUseStats::BUCKET_KEY) ? " saved" : ""));
    });

    RunFrames(1); // the start-up resume
    EXPECT_EQ(m_journal, (Journal{"suspend 0", "high 0", "record app_session", "low 0"}));
    EXPECT_FALSE(engine::Preferences::Shared().HasKey(VLCore::BucketUseStats::BUCKET_KEY));

    // Emptied so that front() and index 1 refer to the pause and not to the resume before it.
    m_journal.clear();
    m_now += 5000;
    App().NotifyPause(true);
    EXPECT_EQ(m_journal.front(), "suspend 1") << "analytics hears of the suspension first";
    EXPECT_EQ(m_journal[1], "high 1");
    // The session's closing event has to precede the flushes, otherwise it would miss them and
    // stay behind when the application is suspended.
    EXPECT_LT(IndexOf("event session_length"), IndexOf("handler flush"));
    EXPECT_LT(IndexOf("handler flush"), IndexOf("manager flush"));
    EXPECT_EQ(m_journal.back(), "low 1 saved") << "written and committed before the low-priority listeners";
    EXPECT_FALSE(engine::Preferences::Shared().HasUnsavedChanges());
}

TEST_F(StartUpTest, QuitTellsAnalyticsFirstAndSavesBeforeFlushing)
{
    Boot();
    RunFrames(1);
    // Unlike in the pause test, the first frame has already run, so the start-up resume is not
    // journalled and index 0 belongs to the quit.
    AttachJournal();
    engine::Subscription high(VLCore::CoreEvents::HighPriorityQuit, [&] { m_journal.push_back("high quit"); });
    engine::Subscription low(VLCore::CoreEvents::LowPriorityQuit, [&] {
        m_journal.push_back(std::string("low quit") +
                            (CommittedHasKey(VLCore::BucketUseStats::BUCKET_KEY) ? " saved" : ""));
    });
    App().NotifyQuit();
    // Protects the fixed indexes below from a journal that is too short.
    ASSERT_GE(m_journal.size(), 4u);
    EXPECT_EQ(m_journal[0], "suspend 1");
    EXPECT_EQ(m_journal[1], "high quit");
    EXPECT_LT(IndexOf("handler flush"), IndexOf("manager flush"));
    EXPECT_EQ(m_journal.back(), "low quit saved");
}

TEST_F(StartUpTest, ALowMemoryWarningReachesTheRelayAndDropsCachedTemplates)
{
    UseTempContent();
    WriteContent("Prefabs/Thing.json", {{"root", {{"name", "Old"}}}});
    Boot();
    int warnings = 0;
    engine::Subscription counted(VLCore::AppDelegateLoudspeaker::ReceivedMemoryWarning, [&] { ++warnings; });

    // This first call fills the cache. Without it the rewritten file would be read straight away
    // and the check for "Old" would fail.
    ASSERT_NE(engine::ContentLoader::Instantiate("Prefabs/Thing"), nullptr);
    // Rewritten behind the loader's back: the cached copy still answers.
    std::ofstream(engine::Application::ContentPath() / "Prefabs/Thing.json") << R"({"root": {"name": "New"}})";
    EXPECT_EQ(engine::ContentLoader::Instantiate("Prefabs/Thing")->Name(), "Old");

    // One raised signal must do two things: reach the relay's subscribers once, and drop the
    // templates so that the next call reads the file again.
    VLCore::NativePlugin::RaiseLowMemory();
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(engine::ContentLoader::Instantiate("Prefabs/Thing")->Name(), "New");
}

TEST_F(StartUpTest, TheStoragePermissionIsAskedAtMostOncePerInstallation)
{
    VLCore::NativePlugin::SetWritePermissionGranted(false);
    Boot();
    EXPECT_EQ(VLCore::AndroidPermission::RequestCount(), 0) << "asked on the first frame, not at creation";
    // Two frames rather than one, so that a request repeated on each frame would show up as a
    // count of 2.
    RunFrames(2);
    EXPECT_EQ(VLCore::AndroidPermission::RequestCount(), 1);
    EXPECT_EQ(engine::Preferences::Shared().GetInt("permissions_asked"), 1);

    // The player declined; the next run does not ask again.
    Restart();
    // Refused again after the restart, so that it is the stored mark and not a granted permission
    // that holds the request back. The count runs on across both runs; a second request would make
    // it 2.
    VLCore::NativePlugin::SetWritePermissionGranted(false);
    Boot();
    RunFrames(2);
    EXPECT_EQ(VLCore::AndroidPermission::RequestCount(), 1);
}

TEST_F(StartUpTest, AGrantedPermissionIsNeitherAskedForNorMarked)
{
    Boot();
    RunFrames(2);
    EXPECT_EQ(VLCore::AndroidPermission::RequestCount(), 0);
    EXPECT_FALSE(engine::Preferences::Shared().HasKey("permissions_asked"));
}

TEST_F(StartUpTest, IncrementAndSetIntOnAnAbsentKeyStoresTheIncrement)
{
    Boot();
    const char* key = VLCore::BucketUseStats::KEY_TOTAL_NUMBER_OF_PLAYS;
    // The absent key counts as nothing, so the first call stores 3. GetInt shows that the value
    // was stored and not merely returned, and the second call adds to it: 3 + 3 = 6.
    EXPECT_EQ(VLCore::Velorn::IncrementAndSetInt(key, "", 3), 3);
    EXPECT_EQ(VLCore::Velorn::GetInt(key), 3);
    EXPECT_EQ(VLCore::Velorn::IncrementAndSetInt(key, "", 3), 6);
}

TEST_F(StartUpTest, TheFacadeAndTheHubAnswerDefaultsWithoutServices)
{
    // No start-up object: nothing to forward to, and nothing may crash.
    EXPECT_EQ(Ostrel::Instance().Core(), nullptr);
    EXPECT_EQ(Ostrel::Instance().Audio(), nullptr);
    // Without a store the caller's own default comes back, here 7, and an increment answers as if
    // the key were absent, here 3.
    EXPECT_EQ(VLCore::Velorn::GetInt(VLCore::BucketUseStats::KEY_STATS_BOOT_COUNT, 7), 7);
    EXPECT_EQ(VLCore::Velorn::IncrementAndSetInt(VLCore::BucketUseStats::KEY_STATS_BOOT_COUNT, "", 3), 3);
    EXPECT_TRUE(VLCore::Velorn::CheckCanPlay(nullptr));
    // These two calls have no result to check; the test passes if they return.
    VLCore::Velorn::SendEvent("nobody_listens");
    VLCore::Velorn::Save();
}

TEST_F(StartUpTest, TheHubIsEmptiedWhenTheServicesOwnerGoes)
{
    Boot();
    ASSERT_NE(Ostrel::Instance().Core(), nullptr);
    App().Destroy(Bootstrap::Instance()->Owner());
    // After this frame the hub must answer null, not keep pointers to services that went with
    // their owner.
    RunFrames(1);
    EXPECT_EQ(Ostrel::Instance().Core(), nullptr);
    EXPECT_EQ(Ostrel::Instance().Analytics(), nullptr);
    EXPECT_EQ(Ostrel::Instance().Audio(), nullptr);
    EXPECT_EQ(Ostrel::Instance().Haptics(), nullptr);
}

TEST_F(StartUpTest, TheDebugLogOfThePreviousRunIsKept)
{
    namespace fs = std::filesystem;
    Boot();
    VLCore::Debugger::Log(VLCore::SharedSystems::ANALYTICS, "first run line");
    VLCore::Debugger::Log(VLCore::SharedSystems::AUDIO, "switched off");
    Restart();
    Boot();
    VLCore::Debugger::Log(VLCore::SharedSystems::ANALYTICS, "second run line");

    // A file that cannot be opened reads as an empty string, which would satisfy the checks for
    // lines that must be absent. The check in each file for a line that must be present catches
    // that.
    auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string previous = read(DataDir() / "previous_divido_log.txt");
    std::string current = read(DataDir() / "divido_log.txt");
    EXPECT_NE(previous.find("first run line"), std::string::npos);
    EXPECT_EQ(previous.find("switched off"), std::string::npos) << "only analytics logs in this game";
    EXPECT_EQ(current.find("first run line"), std::string::npos);
    EXPECT_NE(current.find("second run line"), std::string::npos);
}
