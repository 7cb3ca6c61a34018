// The game as the executable runs it: the shipped first scene, its screens and the shipped
// levels, played through the scripted pointer only — presses on throwers, drags over the floor
// and presses on the screens' buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsHandler.h"
#include "analytics/Provider.h"
#include "startup/Bootstrap.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/content/Project.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/flow/GameplayEvents.h"
#include "game/flow/Level.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LevelCompleteScreen.h"
#include "game/throw/Dart.h"
#include "game/throw/LevelSolution.h"
#include "game/throw/Player.h"
#include "progression/GameProgressManager.h"
#include "tests/support/TestApp.h"
#include "ui/ScreenManager.h"

using engine::Vector3;
using VLAnalytics::AnalyticsHandler;
using VLGameplay::GameProgressManager;

namespace
{
// Both are places in the play order, counted from 0, not the numbers in the scene names: place 4
// holds the scene B60, and place 1 is shown to the player as "Level 2".
constexpr int B00_LEVEL = 0;
constexpr int B60_LEVEL = 4;

// One line per report or event, in the order they came: "FAIL 4", "GameOver", ...
using Journal = std::vector<std::string>;

// Writes progression reports into the fixture's journal through references, so the fixture has to
// outlive it. The handler owns the provider, which is why the teardown clears the providers before
// the fixture's members go.
class ProgressJournal : public VLAnalytics::Provider
{
public:
    ProgressJournal(Journal& journal, double& lastFailRealtime)
        : Provider("journal"), m_journal(journal), m_lastFailRealtime(lastFailRealtime)
    {
    }
    void SendProgressionEvent(int level, int, AnalyticsHandler::ProgressPhase, AnalyticsHandler::ProgressState state,
                              int) override
    {
        // Indexed by the numeric value of the state, so the order here has to match the
        // enumerators of ProgressState.
        static const char* names[] = {"START", "COMPLETE", "FAIL"};
        m_journal.push_back(std::string(names[int(state)]) + " " + std::to_string(level));
        // Real time, because the wait from touch to failure report is compared with
        // collidedRealtime, which uses the same clock.
        if (state == AnalyticsHandler::ProgressState::FAIL) m_lastFailRealtime = engine::Time::RealtimeAsDouble();
    }

private:
    Journal& m_journal;
    double& m_lastFailRealtime;
};

// Boots the shipped game at a chosen level, feeds it a scripted pointer and collects reports,
// events and their times in members that the test bodies read. StartAt has to come first in a
// test: it loads the scene and hooks up the journal and the event handlers.
class PlayedLevelFlowTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        engine::Project::Instance().Load();
        m_pointer = std::make_shared<engine::ScriptedPointer>();
        engine::Input::SetSource(m_pointer);
    }
    void TearDown() override
    {
        GameplayEvents::UnsubscribeGameOver(m_gameOverToken);
        GameplayEvents::UnsubscribeDartsCollidedEvent(m_collidedToken);
        // Start level and time scale are static and would carry over into the next test, for
        // instance the 0.5 scale of a test that stopped early.
        GameProgressManager::SetStartLevel(std::nullopt);
        engine::Time::SetTimeScale(1);
        m_app.reset();
        // The journal is one of the handler's providers, which outlive it.
        AnalyticsHandler::ClearProviders();
        AppTest::TearDown();
    }

    // Boots the first scene at a level of the play order, as `--level` does, and waits until
    // the game screen shows it.
    void StartAt(int level)
    {
        // Set before the scene loads, since boot picks the level up from here.
        GameProgressManager::SetStartLevel(level);
        ASSERT_NE(App().LoadSceneNow("Main"), nullptr);
        ASSERT_TRUE(RunUntil([&] { return Current<GameScreen>() && Solution(); }, 600));
        RunFrames(2);
        VLCore::Bootstrap* boot = VLCore::Bootstrap::Instance();
        ASSERT_NE(boot, nullptr);
        ASSERT_NE(boot->GetAnalyticsHandler(), nullptr);
        boot->GetAnalyticsHandler()->RegisterProvider(std::make_unique<ProgressJournal>(journal, lastFailRealtime));
        m_gameOverToken = GameplayEvents::SubscribeGameOver([this] {
            journal.push_back("GameOver");
            gameOverGameTime = engine::Time::TimeAsDouble();
        });
        m_collidedToken = GameplayEvents::SubscribeDartsCollidedEvent([this] {
            // One touch raises this event twice; only the first call stamps the time and reads the
            // pop-up, while the counter goes on.
            if (collisions++ == 0)
            {
                collidedRealtime = engine::Time::RealtimeAsDouble();
                popupShownAtTouch = Current<GameScreen>() && Current<GameScreen>()->m_collisionPopup->ActiveSelf();
            }
        });
    }

    // Gives null both when there is no screen manager and when the screen on top is of another
    // type, so it also answers which screen is showing.
    template <typename T> T* Current() const
    {
        auto* screens = VLUserInterface::ScreenManager::Instance();
        return screens ? dynamic_cast<T*>(screens->GetCurrentScreen()) : nullptr;
    }
    LevelSolution* Solution() { return App().FindObjectOfType<LevelSolution>(); }
    std::string SceneName()
    {
        // Falls back to an empty name while no level is loaded, so waits that compare names can
        // poll through a level change.
        LevelSolution* s = Solution();
        return s && s->Owner().GetScene() ? s->Owner().GetScene()->Name() : "";
    }
    Player* Thrower(const std::string& name)
    {
        for (Player* p : App().FindObjectsOfType<Player>())
            if (p->Name() == name) return p;
        return nullptr;
    }
    int Count(const std::string& line) const { return int(std::count(journal.begin(), journal.end(), line)); }
    int IndexOf(const std::string& line) const
    {
        // Finds the first matching line, or -1 when there is none; tests use it for presence, for
        // absence and for the order of two lines.
        auto it = std::find(journal.begin(), journal.end(), line);
        return it == journal.end() ? -1 : int(it - journal.begin());
    }

    engine::Vector2 ToScreen(const Vector3& world) const
    {
        const Vector3 s = engine::Camera::Main()->WorldToScreen(world);
        return {s.x, s.y};
    }
    // A finger pressing at a world point and dragging over floor points at about a finger's pace.
    void Draw(const Vector3& pressAt, const std::vector<Vector3>& floorPoints)
    {
        m_pointer->PressAt(ToScreen(pressAt));
        Vector3 from(pressAt.x, 0, pressAt.z);
        for (const Vector3& p : floorPoints)
        {
            // A quarter of a unit per step, rounded up: from (-2, 0, -2.6) to (-1, 0, -1) is about
            // 1.89 units, which gives 8 steps. The lower bound of 1 covers two equal points.
            m_pointer->MoveTo(ToScreen(p), std::max(1, int(std::ceil(engine::Distance(from, p) / 0.25f))));
            from = p;
        }
        m_pointer->Release();
        FinishPointer();
    }
    void DrawFrom(const Player& thrower, const std::vector<Vector3>& floorPoints)
    {
        Draw(thrower.GetTransform().Position() + Vector3(0, 1, 0), floorPoints);
    }
    // A tap on the middle of a control of the screen on top.
    void Tap(const std::string& control)
    {
        VLUserInterface::Screen* top = VLUserInterface::ScreenManager::Instance()->GetCurrentScreen();
        ASSERT_NE(top, nullptr);
        engine::Transform* button = top->GetTransform().Find(control);
        ASSERT_NE(button, nullptr) << control;
        const engine::Rect r = engine::UiRect::ScreenRectOf(*button);
        m_pointer->Click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        FinishPointer();
    }
    // Runs frames until the scripted moves are used up, with 2000 frames as the limit. An ASSERT
    // that fails here leaves only this helper, not the test calling it.
    void FinishPointer() { ASSERT_TRUE(RunUntil([&] { return m_pointer->Finished(); }, 2000)); }
    // Takes 60 frames as one real second whatever the time scale, so 0.3 gives 18 frames.
    void RunRealSeconds(float seconds) { RunFrames(int(std::lround(seconds * 60.0f))); }

    // Two mirrored paths of the two throwers of B60 that cross between them: thrown together,
    // the darts meet in the middle.
    void ThrowCrossingDarts()
    {
        Player* green = Thrower("PlayerGreen");
        Player* blue = Thrower("PlayerBlue");
        ASSERT_NE(green, nullptr);
        ASSERT_NE(blue, nullptr);
        DrawFrom(*green, {{-2, 0, -2.6f}, {-1, 0, -1}, {0, 0, 0.5f}, {1, 0, 2}});
        // Waits for the start before waiting for the end: the dart is not flying before it leaves
        // the hand either, so the second wait alone would pass at once.
        ASSERT_TRUE(RunUntil([&] { return green->GetDart()->IsFlying(); }, 60));
        ASSERT_TRUE(RunUntil([&] { return !green->GetDart()->IsFlying(); }, 600));
        ASSERT_EQ(collisions, 0) << "a dart alone meets nothing";
        // Blue's release throws the green dart again along its kept path. The paths mirror each
        // other in x and share the point (0, 0, 0.5), so both darts get there at about the same
        // time.
        DrawFrom(*blue, {{2, 0, -2.6f}, {1, 0, -1}, {0, 0, 0.5f}, {-1, 0, 2}});
        ASSERT_TRUE(RunUntil([&] { return collisions > 0; }, 600));
    }

    std::shared_ptr<engine::ScriptedPointer> m_pointer;
    Journal journal;
    double lastFailRealtime = -1;
    double gameOverGameTime = -1;
    double collidedRealtime = -1;
    bool popupShownAtTouch = false;
    int collisions = 0;
    GameplayEvents::Token m_gameOverToken = 0;
    GameplayEvents::Token m_collidedToken = 0;
};
} // namespace

TEST_F(PlayedLevelFlowTest, WinningThroughThePointerShowsLevelCompleteOneGameSecondLaterAndContinueBuildsTheNext)
{
    StartAt(B00_LEVEL);
    ASSERT_EQ(SceneName(), "B00");
    engine::Time::SetTimeScale(0.5f); // the wait is in game time: two real seconds here
    double wonAt = -1;
    auto won = GameplayEvents::SubscribeLevelComplete([&] { wonAt = engine::Time::TimeAsDouble(); });
    LevelSolution* solution = Solution();
    Draw(solution->WorldPress(0), solution->WorldPath(0));
    ASSERT_TRUE(RunUntil([&] { return wonAt >= 0; }, 600));
    // The handler refers to the local wonAt, so it must not stay subscribed past this test.
    GameplayEvents::UnsubscribeLevelComplete(won);
    EXPECT_GE(IndexOf("COMPLETE 0"), 0);

    ASSERT_TRUE(RunUntil([&] { return Current<LevelCompleteScreen>() != nullptr; }, 600));
    const double shownAfter = engine::Time::TimeAsDouble() - wonAt;
    EXPECT_GE(shownAfter, 1.0 - 1e-6);
    // The wait can only end on a frame, so it may overshoot by up to one scaled frame: at 60
    // frames a second and scale 0.5 that is 1/120 s.
    EXPECT_LE(shownAfter, 1.0 + engine::Time::DeltaTime() + 1e-6);
    // A count of 1 shows that the screen took the game screen's place instead of lying on top of
    // it.
    EXPECT_EQ(VLUserInterface::ScreenManager::Instance()->GetScreenStackCount(), 1);

    engine::Time::SetTimeScale(1);
    Tap("ContinueButton");
    ASSERT_TRUE(RunUntil([&] { return Current<GameScreen>() && SceneName() == "B01"; }, 600));
    EXPECT_EQ(Current<GameScreen>()->m_levelNumber->GetText(), "Level 2");
    EXPECT_EQ(App().GetScene("B00"), nullptr);
    EXPECT_GE(IndexOf("START 1"), 0);
}

TEST_F(PlayedLevelFlowTest, TouchingDartsShowThePopupAndGameOverAfterRealThenGameTime)
{
    StartAt(B60_LEVEL);
    ASSERT_EQ(SceneName(), "B60");
    engine::Time::SetTimeScale(0.5f); // tells real time from game time
    ThrowCrossingDarts();
    EXPECT_TRUE(popupShownAtTouch) << "the pop-up shows in the frame of the touch";
    ASSERT_NE(Current<GameScreen>(), nullptr);
    EXPECT_TRUE(Current<GameScreen>()->m_collisionPopup->ActiveSelf());

    ASSERT_TRUE(RunUntil([&] { return IndexOf("FAIL 4") >= 0; }, 600));
    const double failedAfter = lastFailRealtime - collidedRealtime;
    // On this half-speed clock 0.7 real seconds are only 0.35 game seconds, so a wait counted in
    // game time would take 1.4 real seconds and miss the upper bound.
    EXPECT_GE(failedAfter, 0.7 - 1e-6);
    EXPECT_LE(failedAfter, 0.7 + engine::Time::UnscaledDeltaTime() + 1e-6);
    ASSERT_GE(IndexOf("GameOver"), 0);
    EXPECT_LT(IndexOf("FAIL 4"), IndexOf("GameOver")) << "the failure is reported before GameOver is raised";
    EXPECT_NE(Current<GameScreen>(), nullptr) << "the game screen stays until the game-time wait is over";

    ASSERT_TRUE(RunUntil([&] { return Current<GameOverScreen>() != nullptr; }, 600));
    const double shownAfter = engine::Time::TimeAsDouble() - gameOverGameTime;
    // 0.75 game seconds last 1.5 real seconds at this scale, so a real-time wait would end at
    // 0.375 and fail here.
    EXPECT_GE(shownAfter, 0.75 - 1e-6);
    EXPECT_LE(shownAfter, 0.75 + engine::Time::DeltaTime() + 1e-6);
    EXPECT_EQ(GameProgressManager::CurrentLevel(), B60_LEVEL) << "a loss does not advance";

    // Continue plays the same level again, with the pop-up hidden.
    engine::Time::SetTimeScale(1);
    Tap("ContinueButton");
    ASSERT_TRUE(RunUntil([&] { return Current<GameScreen>() && SceneName() == "B60"; }, 600));
    EXPECT_FALSE(Current<GameScreen>()->m_collisionPopup->ActiveSelf());
}

// Both darts are told of one touch, so the touch raises the collision twice; it is still one
// lost level: one failure report, one GameOver, one game-over screen.
TEST_F(PlayedLevelFlowTest, OneTouchOfTwoDartsIsOneLostLevel)
{
    StartAt(B60_LEVEL);
    ThrowCrossingDarts();
    ASSERT_TRUE(RunUntil([&] { return Current<GameOverScreen>() != nullptr; }, 600));
    // Leaves time for a second report or screen to turn up; without the pause the counts could be
    // read too early.
    RunRealSeconds(1.0f);
    EXPECT_EQ(Count("FAIL 4"), 1);
    EXPECT_EQ(Count("GameOver"), 1);
}

TEST_F(PlayedLevelFlowTest, RetryTappedDuringThePopupShowsGameOverAtOnceAndReportsNoFailure)
{
    StartAt(B60_LEVEL);
    ThrowCrossingDarts();
    // Well inside the 0.7 real seconds before the failure report, so the tap comes while that wait
    // is still pending.
    RunRealSeconds(0.3f);
    ASSERT_EQ(IndexOf("FAIL 4"), -1);
    Tap("SafeArea/RetryButton");
    GameOverScreen* shown = Current<GameOverScreen>();
    ASSERT_NE(shown, nullptr) << "the game-over screen comes with the tap";
    // Longer than the 0.7 and 0.75 second waits together, 1.45 seconds at normal speed, so a loss
    // sequence still running would have shown itself.
    RunRealSeconds(2.0f);
    EXPECT_EQ(IndexOf("FAIL 4"), -1) << "a retry reports no failure";
    EXPECT_EQ(IndexOf("GameOver"), -1);
    EXPECT_EQ(Current<GameOverScreen>(), shown) << "no second game-over screen";
}

TEST_F(PlayedLevelFlowTest, TheRetryButtonPulsesWhenTheDartFinishedAndTheEnemyStands)
{
    StartAt(B00_LEVEL);
    engine::Ref<engine::Animator> retry = Current<GameScreen>()->m_retryButtonAnimator;
    ASSERT_TRUE(retry);
    EXPECT_TRUE(retry->CurrentStateInfo(0).IsName("Idle"));
    Player* thrower = Solution()->ThrowerOf(0);
    ASSERT_NE(thrower, nullptr);

    // Off to the side, past the enemy.
    DrawFrom(*thrower, {{-1, 0, -2.5f}, {-2.5f, 0, -1}, {-3.5f, 0, 0.5f}});
    ASSERT_TRUE(RunUntil([&] { return thrower->GetDart()->IsFlying(); }, 60));
    EXPECT_TRUE(retry->CurrentStateInfo(0).IsName("Idle")) << "no pulse while the dart flies";
    ASSERT_TRUE(RunUntil([&] { return !thrower->GetDart()->IsFlying(); }, 600));
    RunFrames(1);
    EXPECT_TRUE(retry->CurrentStateInfo(0).IsName("Pulse"));
    EXPECT_EQ(Solution()->GetComponent<Level>()->StandingNPCCount(), 1u);

    // The next throw calms it again, and winning with it brings no pulse.
    LevelSolution* solution = Solution();
    Draw(solution->WorldPress(0), solution->WorldPath(0));
    EXPECT_TRUE(retry->CurrentStateInfo(0).IsName("Idle"));
    ASSERT_TRUE(RunUntil([&] { return Solution()->GetComponent<Level>()->LevelCompleted(); }, 600));
    // The dart may still be flying when the level is won, and a pulse would come only at its end,
    // so the flight is waited out before the state is read.
    ASSERT_TRUE(RunUntil([&] { return !thrower->GetDart()->IsFlying(); }, 600));
    RunFrames(1);
    ASSERT_TRUE(retry) << "still on the game screen";
    EXPECT_TRUE(retry->CurrentStateInfo(0).IsName("Idle"));
}
