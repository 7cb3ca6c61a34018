/*
 * Runs the two reward pop-ups, the manager behind the progress flow and the key cell of the prize
 * box against a core canvas and the game's save store. A test opens a pop-up by its resource path,
 * configures it and calls its button handlers directly; the outcome shows in the cosmetic manager,
 * the stored progress and the callbacks. Set-up builds the store, the canvas and the UI before it
 * hands them to the service registry, and tear-down destroys the app before it takes the registry
 * and the store away. Waiting is done by running frames.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/RegisterAll.h"
#include "core/CoreEvents.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Curve.h"
#include "engine/scene/SceneObject.h"
#include "ui/UIAnimator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiScaler.h"
#include "progression/CosmeticManager.h"
#include "progression/PopUpCosmeticUnlock.h"
#include "progression/PopUpProgressReward.h"
#include "progression/PrizeBoxKeyCell.h"
#include "progression/ProgressRewardItem.h"
#include "progression/ProgressRewardManager.h"
#include "startup/Ostrel.h"
#include "tests/progression/GameStore.h"
#include "tests/support/TestApp.h"
#include "ui/CoreUI.h"

using VLGameplay::CosmeticData;
using VLGameplay::CosmeticManager;
using VLGameplay::PopUpCosmeticUnlock;
using VLGameplay::PopUpProgressReward;
using VLGameplay::ProgressRewardManager;
using Result = ProgressRewardManager::Result;

namespace
{
// The delegate through which CoreUI gets its canvas. SetUp creates the canvas and fills the
// reference before it passes the delegate on.
class Canvas : public VLCore::UI::CoreUI::IDelegate
{
public:
    std::string GetInfoPopUp() const override { return ""; }
    std::string GetForceConnectionPopUp() const override { return ""; }
    engine::SceneObject* GetCanvas() const override { return canvas.Get(); }
    engine::Ref<engine::SceneObject> canvas;
};

// The shipped pop-up templates on a core canvas, with the game's store and a catalogue of three.
class RewardPopUpsTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The templates name their components by type, so the types have to be known before a
        // pop-up is built from one.
        dartline::RegisterAllComponents();
        // Comes before the WriteContent calls, so that the edited templates stay apart from the
        // shipped ones they are read from.
        UseTempContent();
        // The shipped templates without their opening and closing animation, so a close is at once.
        for (const char* name : {"PopUpCosmeticUnlock", "PopUpProgressReward"})
        {
            auto shipped = nlohmann::json::parse(
                std::ifstream(std::string(DARTLINE_SOURCE_DIR) + "/content/Prefabs/Popups/" + name + ".json"));
            auto& components = shipped["root"]["components"];
            // Erasing returns the iterator to the next element, so the loop advances by itself
            // only when it keeps a component. The list is a reference into the parsed document,
            // and the edit therefore ends up in what is written out.
            for (auto it = components.begin(); it != components.end();)
                it = ((*it)["type"] == "Animator" || (*it)["type"] == "VLCore.UI.UIAnimator") ? components.erase(it) : it + 1;
            WriteContent(std::string("Prefabs/Popups/") + name + ".json", shipped);
        }
        store.Start();
        auto& canvas = engine::SceneObject::Create("CoreCanvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::UiScaler>();
        m_canvas.canvas.Reset(&canvas);
        m_coreUI.Initialise(&m_canvas);
        // The registry is a singleton that outlives a single test, so links to the services of an
        // earlier test are dropped before the new ones go in.
        VLCore::Ostrel::Instance().Clear();
        VLCore::Ostrel::Instance().InitialiseCoreOstrel(&store.Store(), nullptr, nullptr, nullptr, &m_coreUI, nullptr);
        std::vector<CosmeticData> catalogue;
        // The display name is built from the id, which is where "Look B" in the first test comes
        // from.
        for (const char* id : {"A", "B", "C"}) catalogue.push_back({id, std::string("Look ") + id, "", ""});
        CosmeticManager::Instance()->SetCatalogue(catalogue, catalogue.front(), "thrower");
        RunFrames(1);
    }
    // The enabled switch is static and would carry over into the next test. The app goes first, so
    // that components being destroyed can still reach the registry and the store.
    void TearDown() override
    {
        ProgressRewardManager::SetEnabledForTests(false);
        m_app.reset();
        VLCore::Ostrel::Instance().Clear();
        store.Stop();
        AppTest::TearDown();
    }
    CosmeticManager& Cosmetics() { return *CosmeticManager::Instance(); }
    // A function that returns a value cannot use a fatal gtest assertion, so a failed load is
    // recorded here and the null pointer is still returned to the caller.
    template <typename T> T* Open(const char* path)
    {
        T* popup = VLCore::UI::PopUpBase::ShowPopup<T>(path);
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    // A pop-up counts as gone once its reference is empty or once it is marked for destruction,
    // because the two need not happen at the same moment.
    bool Gone(const engine::Ref<engine::Component>& popup) { return !popup || popup->IsBeingDestroyed(); }

    testing_support::GameStore store;
    // Declared before the UI that is given its address; members are destroyed in reverse order, so
    // the delegate outlives the UI.
    Canvas m_canvas;
    VLCore::UI::CoreUI m_coreUI;
};
} // namespace

TEST_F(RewardPopUpsTest, AnAutomaticUnlockWaitsTwoSecondsThenAwardsCallsBackAndCloses)
{
    int called = 0;
    auto* popup = Open<PopUpCosmeticUnlock>(PopUpCosmeticUnlock::RESOURCE_PATH);
    popup->Config(Cosmetics().GetCosmeticFromClientID("B"), [&] { ++called; }, true, true);
    // The pop-up is destroyed while the test runs. Later checks go through this reference, as the
    // raw pointer must not be used after that.
    engine::Ref<engine::Component> open(popup);
    EXPECT_EQ(popup->m_displayName->GetText(), "Look B");
    // The back key is sent after 60 frames, well inside the wait. At 61 frames nothing is awarded
    // yet; the further 75 frames bring the total to 136, past the end of the wait.
    RunFrames(60);
    VLCore::CoreEvents::SendSystemBackPressed();
    RunFrames(1);
    EXPECT_FALSE(Gone(open)) << "the back key does not close it";
    EXPECT_FALSE(Cosmetics().HasUnlockedCosmetic("B"));
    RunFrames(75);
    EXPECT_TRUE(Gone(open));
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Cosmetics().HasUnlockedCosmetic("B"));
    // The award also puts the cosmetic on, it does not only unlock it.
    EXPECT_EQ(Cosmetics().GetClientIDOfCurrentCosmetic(), "B");
    EXPECT_EQ(VLCore::UI::PopUpBase::NumPopupsActive(), 0);
}

TEST_F(RewardPopUpsTest, TheOfferIsTakenWithUnlockOrPassedOverWithNoThanks)
{
    int called = 0;
    auto* take = Open<PopUpCosmeticUnlock>(PopUpCosmeticUnlock::RESOURCE_PATH);
    take->Config(Cosmetics().GetCosmeticFromClientID("B"), [&] { ++called; }, false, true);
    // When the unlock is not automatic, the close control is the one that accepts the offer: B is
    // unlocked, yet the callback stays unused.
    take->OnCloseButtonPressed();
    RunFrames(1);
    EXPECT_TRUE(Cosmetics().HasUnlockedCosmetic("B"));
    EXPECT_EQ(called, 0) << "the close control does not run the close callback";

    auto* pass = Open<PopUpCosmeticUnlock>(PopUpCosmeticUnlock::RESOURCE_PATH);
    // This pop-up gets no callback, so skipping has to work without one.
    pass->Config(Cosmetics().GetCosmeticFromClientID("C"), nullptr, false, true);
    pass->OnSkipButtonPressed();
    RunFrames(1);
    EXPECT_FALSE(Cosmetics().HasUnlockedCosmetic("C"));
    EXPECT_EQ(VLCore::UI::PopUpBase::NumPopupsActive(), 0);
    // Passing over C leaves the choice made with the first pop-up in place.
    EXPECT_EQ(Cosmetics().GetClientIDOfCurrentCosmetic(), "B");
}

TEST_F(RewardPopUpsTest, SwitchedOffTheFlowOnlyReportsThatNoPopUpWasShown)
{
    std::vector<Result> results;
    ProgressRewardManager* rewards = ProgressRewardManager::Instance();
    EXPECT_FALSE(rewards->IsEnabled());
    EXPECT_EQ(rewards->GetRewardIncreaseForLevel(5), 0);
    rewards->TryDoUnlockFlow(5, [&](Result r) { results.push_back(r); });
    // A missing callback is accepted, so two calls leave just one result in the list.
    rewards->TryDoUnlockFlow(5, nullptr);
    RunFrames(2);
    EXPECT_EQ(results, std::vector<Result>{Result::PopupNotShown});
    EXPECT_EQ(VLCore::UI::PopUpBase::NumPopupsActive(), 0);

    // The threshold is exactly 100: 99.9 is not rounded up, and 100.0 is enough.
    rewards->SetNewProgressForClientID("B", 99.9f);
    EXPECT_FALSE(rewards->HasProgressedEnoughToUnlock("B"));
    rewards->SetNewProgressForClientID("B", 100.0f);
    EXPECT_TRUE(rewards->HasProgressedEnoughToUnlock("B"));
    // Restart saves the store and then builds a new SaveDataManager on the same preferences.
    store.Restart();
    EXPECT_FLOAT_EQ(rewards->GetRewardProgressFromClientID("B"), 100.0f) << "kept per cosmetic in the store";
}

TEST_F(RewardPopUpsTest, TheItemShowsTheRoundedPercentageTheBarAndTheCover)
{
    ProgressRewardManager::SetEnabledForTests(true);
    auto* popup = Open<PopUpProgressReward>(PopUpProgressReward::RESOURCE_PATH);
    popup->Config(3, nullptr);
    VLGameplay::ProgressRewardItem& item = *popup->m_progressRewardItem;
    struct Case
    {
        float percent;
        const char* label;
    };
    // The label rounds halves to the even number, so 42.5 shows 42% and 43.5 shows 44%. Bar and
    // cover use the unrounded value and add up to one: 42.5 gives 0.425 and 0.575.
    for (const Case& c : {Case{42.5f, "42%"}, Case{43.5f, "44%"}, Case{0, "0%"}, Case{100, "100%"}})
    {
        item.UpdateDisplay(c.percent);
        EXPECT_EQ(item.m_progressDisplayText->GetText(), c.label);
        EXPECT_FLOAT_EQ(item.m_fillImageBar->FillAmount(), c.percent / 100.0f);
        EXPECT_FLOAT_EQ(item.m_fillImageDisplay->FillAmount(), 1.0f - c.percent / 100.0f);
    }
    EXPECT_TRUE(PopUpProgressReward::IsShowing());
}

TEST_F(RewardPopUpsTest, ChoicesReportTheirResultBeforeThePopUpCloses)
{
    ProgressRewardManager::SetEnabledForTests(true);
    ProgressRewardManager* rewards = ProgressRewardManager::Instance();
    std::vector<std::string> journal;
    // Opens a pop-up whose callback notes the result as a number and whether the pop-up was
    // already being destroyed at that moment. The pointer is captured by value because it is a
    // local of this lambda, while the journal outlives it and is captured by reference.
    auto open = [&](const std::string& id) {
        auto* popup = Open<PopUpProgressReward>(PopUpProgressReward::RESOURCE_PATH);
        popup->Config(1, [&, popup](Result r) {
            journal.push_back(std::to_string(int(r)) + (popup->IsBeingDestroyed() ? " closed" : " open"));
        });
        // Set after Config, so the id chosen by the test is the one the following choice acts on.
        popup->SetUnlockID(id);
        return popup;
    };

    // C starts with full progress, so the 0 read after the refusal shows that declining uses the
    // progress up.
    rewards->SetNewProgressForClientID("C", 100.0f);
    open("C")->OnNoThanksPressed();
    RunFrames(1);
    EXPECT_TRUE(Cosmetics().HasSkippedCosmetic("C")) << "declined: passed over";
    EXPECT_FLOAT_EQ(rewards->GetRewardProgressFromClientID("C"), 0.0f);

    open("B")->AwardCosmetic(true);
    RunFrames(1);
    EXPECT_TRUE(Cosmetics().HasUnlockedCosmetic("B"));

    open("")->AwardCosmetic(false);
    RunFrames(1);

    auto* waiting = open("C");
    waiting->ProgressFlowComplete(false);
    // This path closes after a delay: the pop-up is still there after 60 frames, and by 130 its
    // result has arrived.
    RunFrames(60);
    EXPECT_FALSE(waiting->IsBeingDestroyed());
    RunFrames(70);
    // In order of the steps: 1 for the refusal, 0 for both awards and 2 for the delayed close.
    // "open" in all four entries means the callback ran before destruction began.
    EXPECT_EQ(journal, (std::vector<std::string>{"1 open", "0 open", "0 open", "2 open"}));
    EXPECT_FALSE(PopUpProgressReward::IsShowing());
}

TEST_F(RewardPopUpsTest, TheAwardedKeyCallsBackOnlyOnceItsAnimationHasFinished)
{
    auto controller = std::make_shared<engine::AnimatorController>("key");
    // The idle state has no clip; only the awarded state has a length to wait for.
    controller->AddState(0, "PrizeChest-KeyIdle", nullptr);
    auto clip = std::make_shared<engine::AnimationClip>("awarded");
    // The horizontal scale runs from 1 at time 0 to 1.4 at 0.5 seconds, the length set on the clip
    // below.
    clip->SetCurve("", engine::AnimatedProperty::ScaleX, engine::Curve::Linear(0, 1, 0.5f, 1.4f));
    clip->SetLength(0.5f);
    controller->AddState(0, "PrizeChest-KeyAwarded", clip);
    auto& key = engine::SceneObject::Create("Key");
    key.AddComponent<engine::Animator>().SetController(controller);
    auto& anim = key.AddComponent<VLCore::UI::UIAnimator>();
    // The names must match the states added to the controller, since that is how the two are
    // connected.
    anim.m_animStates = {VLCore::UI::UIAnimState{"PrizeChest-KeyIdle"}, VLCore::UI::UIAnimState{"PrizeChest-KeyAwarded"}};
    auto& cell = key.AddComponent<VLGameplay::PrizeBoxKeyCell>();
    cell.m_anim.Reset(&anim);
    RunFrames(1);
    int called = 0;
    cell.PlayRewardedAnim([&] { ++called; });
    // Twenty frames end before the half-second clip does, so an early callback would be caught
    // here.
    RunFrames(20);
    EXPECT_EQ(called, 0) << "still playing";
    EXPECT_TRUE(RunUntil([&] { return called == 1; }, 30));
    EXPECT_THROW(cell.PlayRewardedAnim(nullptr), std::invalid_argument) << "a callback must be given";
    // Using the key hides its object and showing it brings the object back, so the same cell can
    // serve again.
    cell.UseKey();
    EXPECT_FALSE(key.ActiveSelf());
    cell.ShowKey();
    EXPECT_TRUE(key.ActiveSelf());
}
