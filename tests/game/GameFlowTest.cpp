#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationComponents.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Screen.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiComponents.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayEvents.h"
#include "game/flow/Level.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LevelCompleteScreen.h"
#include "game/targets/NPC.h"
#include "game/throw/Dart.h"
#include "level/ScenarioManager.h"
#include "progression/GameProgressManager.h"
#include "tests/support/ProgressWiring.h"
#include "tests/support/TestApp.h"
#include "ui/ScreenManager.h"

using testing_support::AppTest;
using VLGameplay::GameProgressManager;
using VLUserInterface::ScreenManager;

namespace
{
// One root object with two components, named after its scene. That name is how LoadedLevelName
// tells which level is loaded.
nlohmann::json LevelScene(const std::string& name)
{
    return {{"objects", {{{"name", name}, {"components", {{{"type", "Chunk"}}, {{"type", "Level"}}}}}}}};
}

// The game scene: the root canvas, the scenario manager and the game controller, with the
// game's own screen templates and a one-object scene per level.
class GameFlowTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The order matters: the services come before any game object that reports to them, and
        // the temporary content comes before the files written into it.
        AppTest::SetUp();
        wiring = std::make_unique<testing_support::ProgressWiring>();
        UseTempContent();
        // The screens and the interface pieces they are made of.
        for (const char* folder : {"Prefabs/Screens", "Prefabs/UI"})
            for (const auto& file :
                 std::filesystem::directory_iterator(std::filesystem::path(DARTLINE_SOURCE_DIR) / "content" / folder))
                WriteContent(std::string(folder) + "/" + file.path().filename().string(),
                             nlohmann::json::parse(std::ifstream(file.path())));
        // The mark a collision leaves, and the materials it is drawn with.
        for (const char* file : {"Prefabs/Gameplay/CollisionMark.json", "materials.json"})
            WriteContent(file, nlohmann::json::parse(std::ifstream(std::filesystem::path(DARTLINE_SOURCE_DIR) / "content" / file)));
        for (const char* name : {"B00", "B01", "B02", "B03", "B60", "B05"})
            WriteContent(std::string("scenes/") + name + ".json", LevelScene(name));
        // The game manager finds its canvas by the name \"Canvas\", so the two entries must keep
        // the same name.
        WriteContent("scenes/Main.json",
                     {{"objects",
                       {{{"name", "Canvas"},
                         {"components",
                          {{{"type", "Canvas"}},
                           // as the shipped scene scales it, so other screen shapes lay out as they ship
                           {{"type", "UiScaler"}, {"m_referenceResolution", {1080, 1920}}, {"m_matchWidthOrHeight", 0.5}}}}},
                        {{"name", "Scenario"},
                         {"components", {{{"type", "ScenarioManager"}, {"m_loader", 1}, {"m_loopedLevelbuffer", 10}}}}},
                        {{"name", "Game"}, {"components", {{{"type", "GameManager"}, {"m_canvas", "Canvas"}}}}}}}});
    }
    void TearDown() override
    {
        // The time scale is global and one test halves it. Restoring it here covers a test that
        // stops early at a failed assertion.
        engine::Time::SetTimeScale(1.0f);
        m_app.reset(); // the scene goes while the services it reports to still stand
        wiring.reset();
        AppTest::TearDown();
    }

    // Position of a journal line, or -1.
    int JournalIndex(const std::string& line) const
    {
        // Finds the first matching line only, so comparing two positions tells which line was
        // first reported earlier.
        auto it = std::find(wiring->journal.begin(), wiring->journal.end(), line);
        return it == wiring->journal.end() ? -1 : int(it - wiring->journal.begin());
    }

    // Holds the journal and the services the scene reports to; it has to outlive the app.
    std::unique_ptr<testing_support::ProgressWiring> wiring;

    void StartGame()
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(App().LoadSceneNow("Main"), nullptr);
        RunFrames(1); // the first level loads and reports ready
    }

    // Stand-ins for enemies and darts: components on inactive objects kept across level loads, so
    // none of their own behaviour runs; the level only keeps handles to them.
    NPC* Enemy(int i) { return StandIn(m_enemies, i, "Enemy"); }
    Dart* DartAt(int i) { return StandIn(m_darts, i, "Dart"); }
    template <typename T> T* StandIn(std::map<int, T*>& made, int i, const std::string& name)
    {
        // A new index inserts a null pointer, and the reference lets the code below fill that
        // slot. The same index therefore gives the same object later, which the tests need to
        // register an enemy twice.
        T*& item = made[i];
        if (!item)
        {
            engine::SceneObject& object = engine::SceneObject::Create(name + " " + std::to_string(i));
            // Switched off before the component is added, so that the component never wakes.
            object.SetActive(false);
            App().KeepAcrossSceneLoads(object);
            item = &object.AddComponent<T>();
        }
        return item;
    }
    // A fresh app for another screen shape: the stand-ins went with the old one's objects.
    void RestartApp()
    {
        // The app goes first, then the pointers into it, and only then is a new one made. The
        // content and the wiring from SetUp stay as they are.
        m_app.reset();
        m_enemies.clear();
        m_darts.clear();
        m_app = std::make_unique<engine::App>();
    }
    // Pointers only; the objects belong to the app and die with it.
    std::map<int, NPC*> m_enemies;
    std::map<int, Dart*> m_darts;

    // Gives null when another kind of screen is current, so a null check also tests which screen
    // is shown.
    template <typename T> T* Current() const { return dynamic_cast<T*>(ScreenManager::Instance()->GetCurrentScreen()); }
    Level* LoadedLevel() { return App().FindObjectOfType<Level>(); }
    std::string LoadedLevelName()
    {
        Level* level = LoadedLevel();
        return level ? level->Owner().Name() : "";
    }
    std::string LevelLabel() const
    {
        GameScreen* screen = Current<GameScreen>();
        return screen && screen->m_levelNumber ? screen->m_levelNumber->GetText() : "(no game screen)";
    }
    void PressContinue()
    {
        // The level-complete and game-over screens both have a child of this name, so the helper
        // serves either one.
        engine::Transform* button = ScreenManager::Instance()->GetCurrentScreen()->GetTransform().Find("ContinueButton");
        ASSERT_NE(button, nullptr);
        button->Owner().GetComponent<engine::Button>()->Click();
    }
    // Rounds to the nearest frame. 0.95 s is 57 frames; plain truncation could give 56 if the
    // product fell just short.
    void RunSeconds(float seconds) { RunFrames(int(seconds * 60.0f + 0.5f)); }
    // Removing the only registered enemy leaves the level empty, which completes it. No frame is
    // needed for that.
    void Win()
    {
        Level* level = LoadedLevel();
        level->RegisterNPC(Enemy(0));
        level->RemoveNPCFromLevel(Enemy(0));
    }
};
} // namespace

TEST_F(GameFlowTest, FirstRunShowsOnlyTheGameScreenAndBuildsLevelZero)
{
    StartGame();
    EXPECT_EQ(ScreenManager::Instance()->GetScreenStackCount(), 1);
    ASSERT_NE(Current<GameScreen>(), nullptr);
    // Levels count from 0 inside the game and from 1 on the label.
    EXPECT_EQ(LevelLabel(), "Level 1");
    EXPECT_FALSE(Current<GameScreen>()->m_collisionPopup->ActiveSelf()) << "the collision pop-up starts hidden";
    EXPECT_EQ(GameManager::Instance()->CurrentScenarioGenerated(), 0);
    // -1 stands for no earlier level.
    EXPECT_EQ(GameManager::Instance()->LastScenarioGenerated(), -1);
    EXPECT_EQ(LoadedLevelName(), "B00");
    EXPECT_GE(JournalIndex("progress 0/0 START 0"), 0) << "the stage starts once the level is ready";
    EXPECT_EQ(Current<GameScreen>()->Owner().GetTransform().Parent(), &App().FindObjectByName("Canvas")->GetTransform());
}

TEST_F(GameFlowTest, WinningShowsLevelCompleteOneSecondLaterAndTheReloadBuildsTheNextLevel)
{
    StartGame();
    std::vector<std::string> order;
    // Starts at a value no level has, so an event that never came cannot pass for level 0.
    int levelWhenRaised = -1;
    auto complete = GameplayEvents::SubscribeLevelComplete([&] {
        order.push_back("LevelComplete");
        levelWhenRaised = GameProgressManager::CurrentLevel();
    });
    auto counted = GameProgressManager::AddLevelCompleted([&] { order.push_back("counter advanced"); });

    Level* level = LoadedLevel();
    level->RegisterNPC(Enemy(0));
    level->RegisterNPC(Enemy(1));
    // Were the repeat counted, removing this enemy once would leave one behind and the level would
    // not complete below.
    level->RegisterNPC(Enemy(1)); // already there
    level->RemoveNPCFromLevel(Enemy(0));
    EXPECT_TRUE(order.empty());
    level->RemoveNPCFromLevel(Enemy(1));
    EXPECT_EQ(order, (std::vector<std::string>{"LevelComplete", "counter advanced"}));
    EXPECT_EQ(levelWhenRaised, 0) << "the event comes before the stage completes";
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 1);
    EXPECT_TRUE(level->LevelCompleted());

    // 57 frames, then 6 more: the screen must appear between 0.95 and 1.05 s after the win.
    RunSeconds(0.95f);
    EXPECT_NE(Current<GameScreen>(), nullptr);
    RunSeconds(0.1f);
    ASSERT_NE(Current<LevelCompleteScreen>(), nullptr);
    // The new screen replaces the game screen; it is not stacked on top of it.
    EXPECT_EQ(ScreenManager::Instance()->GetScreenStackCount(), 1);

    PressContinue();
    ASSERT_NE(Current<GameScreen>(), nullptr) << "a fresh game screen at once";
    EXPECT_EQ(LevelLabel(), "Level 2");
    // The label changes with the button press, but the scene itself needs a few frames to be
    // swapped.
    RunFrames(3);
    EXPECT_EQ(LoadedLevelName(), "B01");
    EXPECT_EQ(App().GetScene("B00"), nullptr);
    EXPECT_EQ(GameManager::Instance()->CurrentScenarioGenerated(), 1);
    EXPECT_EQ(GameManager::Instance()->LastScenarioGenerated(), 0);
    EXPECT_GE(JournalIndex("progress 0/0 COMPLETE 0"), 0);
    EXPECT_GE(JournalIndex("progress 1/0 START 0"), 0) << "the next level's stage starts";
    // Both listeners write to locals of this test, so they must go before those locals do.
    GameplayEvents::UnsubscribeLevelComplete(complete);
    GameProgressManager::RemoveLevelCompleted(counted);
}

TEST_F(GameFlowTest, EmptyingTheEnemiesTwiceCompletesTwice)
{
    StartGame();
    Win();
    Win(); // a throw reset registered the enemy again
    // Each win advances the level at once, before the level-complete screen has appeared.
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 2);
    RunSeconds(1.1f);
    EXPECT_NE(Current<LevelCompleteScreen>(), nullptr);
    // Two wins set off two delayed screens at most, yet just one may be left on the stack.
    EXPECT_EQ(ScreenManager::Instance()->GetScreenStackCount(), 1);
}

TEST_F(GameFlowTest, CollidingDartsFailAfterRealTimeAndShowGameOverAfterGameTime)
{
    StartGame();
    engine::Time::SetTimeScale(0.5f); // tells game time from real time
    int gameOvers = 0;
    float failedAt = -1;
    auto token = GameplayEvents::SubscribeGameOver([&] {
        ++gameOvers;
        failedAt = engine::Time::RealtimeSinceStartup();
        wiring->journal.push_back("GameOver");
    });
    // RunSeconds counts frames of real time whatever the time scale, so it can be compared with
    // this clock.
    const float collidedAt = engine::Time::RealtimeSinceStartup();
    GameplayEvents::SendDartsCollidedEvent();
    // The pop-up shows within the event itself.
    EXPECT_TRUE(Current<GameScreen>()->m_collisionPopup->ActiveSelf());
    // The touch is marked in the arena, as part of the level, so it goes with it.
    engine::SceneObject* mark = App().FindObjectByName("CollisionMark");
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(mark->GetTransform().Parent(), nullptr);
    EXPECT_NE(mark->GetTransform().Parent()->Owner().GetComponent<Level>(), nullptr);

    // 39 frames are short of the 42 that make 0.7 s; the 6 after them go past it.
    RunSeconds(0.65f);
    EXPECT_EQ(gameOvers, 0);
    RunSeconds(0.1f);
    ASSERT_EQ(gameOvers, 1) << "0.7 s of real time after the collision";
    // The delay can end only on a frame, hence a tolerance of one frame and a little rounding.
    EXPECT_NEAR(failedAt - collidedAt, 0.7f, 1.0f / 60.0f + 1e-3f);
    // The line must be present first: a missing one has index -1 and would pass the comparison
    // below.
    ASSERT_GE(JournalIndex("progress 0/0 FAIL 0"), 0);
    EXPECT_LT(JournalIndex("progress 0/0 FAIL 0"), JournalIndex("GameOver")) << "the failure is reported first";

    // 0.75 s of game time at half speed is 1.5 s of real time.
    RunSeconds(1.4f);
    // 2.15 s after the collision. The screen is due at about 0.7 + 1.5 = 2.2 s; with a delay in
    // real time it would already have come at 1.45 s.
    EXPECT_NE(Current<GameScreen>(), nullptr);
    RunSeconds(0.2f);
    ASSERT_NE(Current<GameOverScreen>(), nullptr);
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 0) << "a loss does not advance";

    engine::Time::SetTimeScale(1.0f);
    PressContinue();
    // Enough frames for the scene to reload.
    RunFrames(3);
    EXPECT_EQ(LoadedLevelName(), "B00") << "the same level again";
    EXPECT_EQ(App().FindObjectByName("CollisionMark"), nullptr) << "gone with the level";
    EXPECT_NE(Current<GameScreen>(), nullptr);
    EXPECT_FALSE(Current<GameScreen>()->m_collisionPopup->ActiveSelf());
    GameplayEvents::UnsubscribeGameOver(token);
}

TEST_F(GameFlowTest, RetryDuringTheCollisionPopupShowsGameOverAtOnceAndNeverReportsTheFailure)
{
    StartGame();
    int gameOvers = 0;
    auto token = GameplayEvents::SubscribeGameOver([&] { ++gameOvers; });
    GameplayEvents::SendDartsCollidedEvent();
    RunSeconds(0.3f);
    // The retry comes at 0.3 s, before the 0.7 s after which the failure would be reported.
    Current<GameScreen>()->ResetLevel();
    GameOverScreen* shown = Current<GameOverScreen>();
    ASSERT_NE(shown, nullptr);
    // Long enough for both delays of an ordinary loss, 0.7 s and then 0.75 s, so anything still
    // pending would show up.
    RunSeconds(2.0f);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_EQ(JournalIndex("progress 0/0 FAIL 0"), -1) << "a retry reports no failure";
    // Compares the pointer, not just the type: a second game-over screen would be a different
    // object.
    EXPECT_EQ(Current<GameOverScreen>(), shown) << "no second game-over screen";
    GameplayEvents::UnsubscribeGameOver(token);
}

TEST_F(GameFlowTest, RetryButtonPulsesOnlyWhenEveryDartFinishedWithoutAWin)
{
    StartGame();
    engine::Animator* retry = Current<GameScreen>()->m_retryButtonAnimator.Get();
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->CurrentStateInfo(0).IsName("Idle"));

    std::vector<bool> hints;
    auto token = GameplayEvents::SubscribeHintRestartLevel([&](bool show) { hints.push_back(show); });
    Level* level = LoadedLevel();
    level->RegisterNPC(Enemy(0));
    level->RegisterDart(DartAt(0));
    level->RegisterDart(DartAt(1)); // a second thrower that has not thrown
    // One dart is done but the other is not, so a win is still possible and no hint is given.
    level->DartFinishedTracing(DartAt(0));
    EXPECT_TRUE(hints.empty());
    level->DartFinishedTracing(DartAt(1));
    // Exactly one event, and it asks for the hint.
    EXPECT_EQ(hints, std::vector<bool>{true});
    EXPECT_TRUE(retry->CurrentStateInfo(0).IsName("Pulse"));
    // Sent from outside, it puts the button back to rest. The listener records it too, so the list
    // is cleared before the next part.
    GameplayEvents::SendHintRestartLevel(false);
    EXPECT_TRUE(retry->CurrentStateInfo(0).IsName("Idle"));

    // After the win the last dart finishing asks for nothing.
    hints.clear();
    level->RegisterDart(DartAt(0));
    // The last enemy goes while a dart is still out, so the level is won before that dart
    // finishes.
    level->RemoveNPCFromLevel(Enemy(0));
    level->DartFinishedTracing(DartAt(0));
    EXPECT_TRUE(hints.empty());
    GameplayEvents::UnsubscribeHintRestartLevel(token);
}

TEST_F(GameFlowTest, LevelCompleteCoinsAndLeaderboardKeepInsideTheSafeArea)
{
    // The coin counter's top hangs 40 below the safe area's top, the leaderboard stands 40 above
    // its bottom; a safe area starting at the bottom edge is not fitted, as on every screen.
    struct Case
    {
        engine::Rect safe;
        // Leaving 40 on each side, the first case puts the coin counter's top at 1760 and the
        // leaderboard's bottom at 100. The second case starts at the bottom edge, so the whole
        // screen counts and they are 1880 and 40.
        float top, bottom; // the edges the two keep to, screen pixels from the bottom
    };
    for (Case c : {Case{{0, 60, 1080, 1740}, 1800, 60}, Case{{0, 0, 1080, 1800}, 1920, 0}})
    {
        SCOPED_TRACE(c.safe.y);
        RestartApp();
        // Set after the app is rebuilt and before the game starts, so the screens are built with
        // it in force.
        engine::Screen::SetSafeArea(c.safe);
        StartGame();
        Win();
        RunSeconds(1.1f);
        LevelCompleteScreen* screen = Current<LevelCompleteScreen>();
        ASSERT_NE(screen, nullptr);
        auto RectOf = [&](const char* path) {
            engine::Transform* t = screen->GetTransform().Find(path);
            // A missing child gives an empty rectangle, which fails the checks below without using
            // a null pointer.
            return t ? engine::UiRect::ScreenRectOf(*t) : engine::Rect{};
        };
        EXPECT_NEAR(RectOf("SafeArea/CoinCounter").yMax(), c.top - 40, 0.5f);
        EXPECT_NEAR(RectOf("SafeArea/Leaderboard").y, c.bottom + 40, 0.5f);
    }
}

TEST_F(GameFlowTest, LevelCompleteScreenFitsEveryScreenShape)
{
    // 9:16, 19.5:9 and 3:4, each bare and with a notch and a home bar (insets in pixels).
    struct Case
    {
        int width, height, top, bottom;
    };
    // The first case has the size and shape of the authored layout and is also the one checked
    // against exact numbers at the end.
    const Case cases[] = {{1080, 1920, 0, 0}, {540, 960, 0, 0},   {540, 960, 60, 30},  {540, 1170, 0, 0},
                          {540, 1170, 90, 50}, {720, 960, 0, 0}, {720, 960, 24, 20}, {1080, 1440, 60, 40}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " insets " + std::to_string(c.top) + "," +
                     std::to_string(c.bottom));
        RestartApp();
        engine::Screen::SetSize(c.width, c.height);
        // Rectangles count from the bottom, so the bottom inset becomes y. For 540 x 960 with
        // insets 60 and 30 that is y = 30 and a height of 870, reaching up to 900.
        const engine::Rect safe{0, float(c.bottom), float(c.width), float(c.height - c.top - c.bottom)};
        engine::Screen::SetSafeArea(safe);
        StartGame();
        Win();
        RunSeconds(1.1f);
        LevelCompleteScreen* screen = Current<LevelCompleteScreen>();
        ASSERT_NE(screen, nullptr);
        std::map<std::string, engine::Rect> rects;
        for (const char* path : {"Card", "Band", "Title", "UpgradeButton", "ContinueButton", "SafeArea/CoinCounter",
                                 "SafeArea/Leaderboard"})
        {
            engine::Transform* t = screen->GetTransform().Find(path);
            ASSERT_NE(t, nullptr) << path;
            rects[path] = engine::UiRect::ScreenRectOf(*t);
        }
        // Returns the smaller of the two overlaps, so a failure shows how far the pieces intrude.
        // Sharing 10 pixels across and 50 up gives 10; merely touching edges give 0.
        auto Overlap = [](const engine::Rect& a, const engine::Rect& b) {
            const float x = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
            const float y = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
            return x > 0 && y > 0 ? std::min(x, y) : 0.0f;
        };
        // Pairs that must not cover each other. The card, band and title are not compared among
        // themselves.
        const std::pair<const char*, const char*> apart[] = {
            {"SafeArea/CoinCounter", "Card"},          {"SafeArea/CoinCounter", "Band"},
            {"SafeArea/CoinCounter", "Title"},         {"SafeArea/Leaderboard", "Card"},
            {"SafeArea/Leaderboard", "ContinueButton"}, {"SafeArea/Leaderboard", "UpgradeButton"},
            {"UpgradeButton", "ContinueButton"}};
        for (const auto& [a, b] : apart)
            EXPECT_EQ(Overlap(rects[a], rects[b]), 0.0f) << a << " covers " << b;
        for (const char* button : {"UpgradeButton", "ContinueButton"})
        {
            const engine::Rect& r = rects[button];
            // The whole button has to be inside, not just its centre, so all four edges are
            // compared.
            EXPECT_TRUE(r.x >= safe.x && r.xMax() <= safe.xMax() && r.y >= safe.y && r.yMax() <= safe.yMax())
                << button << " leaves the safe area";
        }
        // Where the authored layout fits it is drawn as authored: 920 x 1180 at 1 pixel a unit.
        if (c.width == 1080 && c.height == 1920)
        {
            EXPECT_FLOAT_EQ(rects["Card"].height, 1180.0f);
            // The middle of the screen is at 960, the card's centre 170 above it, and half its
            // height is 590, which puts its lower edge at 540.
            EXPECT_FLOAT_EQ(rects["Card"].y, 960.0f + 170.0f - 590.0f);
        }
    }
}
