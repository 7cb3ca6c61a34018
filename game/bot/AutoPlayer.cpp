/*
 * Plays levels the way a person would, by feeding a scripted pointer into Input and watching what
 * the game does in return. Play starts the PlayLevels routine, which collects offline earnings,
 * then for each level throws along the stored solution, reports the result, takes a cosmetic offer
 * and presses continue. Gameplay events set the won and lost flags and count finished darts, and
 * the routines poll these between frames. The waits on pop-ups and screens closing have no limit
 * of their own; RunAutoPlay's overall time limit bounds them.
 */
#include "game/bot/AutoPlayer.h"


#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/camera/Camera.h"
#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/flow/Level.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LevelCompleteScreen.h"
#include "game/targets/NPC.h"
#include "progression/PopUpCosmeticUnlock.h"
#include "game/throw/Dart.h"
#include "game/throw/LevelSolution.h"
#include "game/throw/Player.h"
#include "progression/GameProgressManager.h"
#include "progression/OfflineEarningsPopUp.h"
#include "ui/ScreenManager.h"

using engine::Vector2;
using engine::Vector3;

// The reason is appended outside the fixed buffer, so a long list of standing enemies is not cut
// off; snprintf would shorten only the part before it.
std::string AutoPlayer::LevelResult::Line() const
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "Level %lld  %-4s %s  throws %d  time %.2f s", static_cast<long long>(levelNumber), sceneName.c_str(),
                  won ? "won " : "lost", throws, gameSeconds);
    return won || lostBecause.empty() ? std::string(buffer) : std::string(buffer) + "  (" + lostBecause + ")";
}

// Takes over the input source and subscribes to the gameplay events. The callbacks capture this
// object, so the tokens must be kept for OnDestroy to unsubscribe with.
void AutoPlayer::OnCreate()
{
    m_pointer = std::make_shared<engine::ScriptedPointer>();
    engine::Input::SetSource(m_pointer);
    m_completeToken = GameplayEvents::SubscribeLevelComplete([this] { m_levelWon = true; });
    m_overToken = GameplayEvents::SubscribeGameOver([this] { m_levelLost = true; });
    m_finishedToken = GameplayEvents::SubscribeDartFinishedPath([this](Player*) { ++m_dartsFinished; });
}

void AutoPlayer::OnDestroy()
{
    GameplayEvents::UnsubscribeLevelComplete(m_completeToken);
    GameplayEvents::UnsubscribeGameOver(m_overToken);
    GameplayEvents::UnsubscribeDartFinishedPath(m_finishedToken);
    // Input is reset only while it still reads from this bot's pointer, so a source set later by
    // someone else stays in place.
    if (engine::Input::Source() == m_pointer) engine::Input::SetSource(nullptr);
}

// Returns at once; the levels are played by the routine over the following frames, and onLevel is
// called from there after each level, before the offer and the continue press.
void AutoPlayer::Play(int levels, std::function<void(const LevelResult&)> onLevel)
{
    m_onLevel = std::move(onLevel);
    m_finished = false;
    m_levelsPlayed = m_levelsWon = 0;
    StartRoutine(PlayLevels(levels));
}

// An object being destroyed can still be found for a while, so the solution of a level on its way
// out is passed over.
LevelSolution* AutoPlayer::FindSolution() const
{
    for (LevelSolution* s : engine::App::Current().FindObjectsOfType<LevelSolution>())
        if (!s->Owner().IsBeingDestroyed()) return s;
    return nullptr;
}

// Drops the depth. Without a main camera the result is the screen's bottom left corner.
Vector2 AutoPlayer::ToScreen(const Vector3& world) const
{
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {0, 0};
    Vector3 p = camera->WorldToScreen(world);
    return {p.x, p.y};
}

engine::Routine AutoPlayer::PlayLevels(int levels)
{
    co_await CollectOfflineEarnings();
    for (int i = 0; i < levels; ++i)
    {
        LevelResult result;
        co_await PlayOneLevel(result);
        ++m_levelsPlayed;
        if (result.won) ++m_levelsWon;
        if (m_onLevel) m_onLevel(result);
        // A lost level ends the run, yet m_finished is still set below. Callers therefore compare
        // LevelsPlayed with the number asked for: losing the second of five levels leaves it at 2.
        if (!result.won) break;
        co_await TakeOffer();
        // Continue is not pressed after the last level, so its result screen stays up.
        if (i + 1 < levels) co_await PressContinue();
    }
    m_finished = true;
}

// Fills the result in place; the referenced object lives in PlayLevels, which awaits this routine.
// If no solution turns up in time, the result keeps its default of not won and the run ends there.
engine::Routine AutoPlayer::PlayOneLevel(LevelResult& result)
{
    // The level is ready once its solution exists and the game screen is on top.
    double waitStart = engine::Time::TimeAsDouble();
    co_await engine::WaitUntil{[this, waitStart] {
        auto* screens = VLUserInterface::ScreenManager::Instance();
        bool gameScreen = screens && dynamic_cast<GameScreen*>(screens->GetCurrentScreen());
        return (gameScreen && FindSolution()) || engine::Time::TimeAsDouble() - waitStart > LEVEL_TIME_LIMIT;
    }};
    // Give the level's objects their first frame.
    co_await engine::NextFrame{};
    LevelSolution* solution = FindSolution();
    // The stored counter is one behind the number shown: a counter of 4 is reported as level 5.
    result.levelNumber = int64_t(VLGameplay::GameProgressManager::CurrentLevel()) + 1;
    if (!solution)
    {
        engine::Log::Error("bot: no level with a solution came up");
        co_return;
    }
    result.sceneName = solution->Owner().GetScene() ? solution->Owner().GetScene()->Name() : "?";
    // Clears what the previous level's events left behind, before the first throw can raise new
    // ones.
    m_levelWon = m_levelLost = false;
    double start = engine::Time::TimeAsDouble();
    auto timedOut = [start] { return engine::Time::TimeAsDouble() - start > LEVEL_TIME_LIMIT; };

    engine::Ref<LevelSolution> solutionRef(solution);
    for (int k = 0; k < solution->ThrowCount() && !m_levelWon && !m_levelLost; ++k)
    {
        if (!solutionRef) break;
        co_await Throw(*solutionRef, k);
        ++result.throws;
        // This throw is over when every dart of the level has landed or the level is decided.
        co_await engine::WaitUntil{[this, timedOut] {
            if (m_levelWon || m_levelLost || timedOut()) return true;
            bool flying = false;
            for (Dart* d : engine::App::Current().FindObjectsOfType<Dart>()) flying = flying || d->IsFlying();
            // No dart in flight is not enough, because that also holds before the thrown dart has
            // set off. At least one finished path since the press shows that the throw really
            // happened.
            return !flying && m_dartsFinished > 0;
        }};
    }
    // A won level shows its screen 1 s later, a lost one after its pop-up and delay.
    co_await engine::WaitUntil{[timedOut] {
        auto* screens = VLUserInterface::ScreenManager::Instance();
        auto* top = screens ? screens->GetCurrentScreen() : nullptr;
        return dynamic_cast<LevelCompleteScreen*>(top) || dynamic_cast<GameOverScreen*>(top) || timedOut();
    }};
    auto* screens = VLUserInterface::ScreenManager::Instance();
    // The verdict comes from the screen the player would see, not from m_levelWon, so a win whose
    // screen does not appear in time counts as not won.
    result.won = screens && dynamic_cast<LevelCompleteScreen*>(screens->GetCurrentScreen()) != nullptr;
    if (!result.won)
    {
        if (m_levelLost) result.lostBecause = "darts touched";
        else
        {
            std::vector<std::string> standing;
            for (NPC* npc : engine::App::Current().FindObjectsOfType<NPC>())
                if (!npc->IsDead()) standing.push_back(std::string(RagdollColourName(npc->RagdollColour())) + " " + npc->Name());
            // Sorting makes the reason independent of the order in which the objects were found,
            // so equal outcomes print equal lines.
            std::sort(standing.begin(), standing.end());
            for (const std::string& name : standing) result.lostBecause += (result.lostBecause.empty() ? "standing: " : ", ") + name;
        }
    }
    // The time runs from before the first throw until the result screen is up or the limit has
    // passed, so it includes the delay before that screen.
    result.gameSeconds = float(engine::Time::TimeAsDouble() - start);
}

// Queues the whole gesture on the scripted pointer first, then waits for it to play out. Screen
// points are computed while queueing, with the camera as it stands then, so later camera movement
// does not change the finger's path.
engine::Routine AutoPlayer::Throw(const LevelSolution& solution, int index)
{
    // Reset before the press, so PlayOneLevel's wait counts only paths finished since this throw
    // began.
    m_dartsFinished = 0;
    Vector2 press = ToScreen(solution.WorldPress(index));
    m_pointer->PressAt(press);
    std::vector<Vector3> path = solution.WorldPath(index);
    // The offset's y goes to world z, since the path lies on the ground. The press point is not
    // shifted, so the finger still lands on the thrower.
    for (Vector3& p : path) p += Vector3(m_pathOffset.x, 0, m_pathOffset.y);
    if (m_straight)
    {
        // Straight up the arena from the thrower, to the far edge of the floor.
        Vector3 from = solution.WorldPress(index);
        // This replaces the solution's path, and with it the offset. A thrower at z -5 gets points
        // at z -3 and z 8.
        path = {Vector3(from.x, 0, from.z + 2), Vector3(from.x, 0, from.z + 13)};
    }
    // The pace is set over the ground, not across the screen, so the finger passes each point
    // at the same moment whatever the screen's shape: moving walls meet the path as they did.
    Vector3 at = solution.WorldPress(index);
    for (const Vector3& point : path)
    {
        const float distance = std::hypot(point.x - at.x, point.z - at.z);
        // Height is left out of the distance. With a pace of 0.25 units per frame, for example, a
        // stretch of 2.1 units takes ceil(8.4) = 9 frames. The minimum of 1 covers points that
        // coincide, whose distance is 0.
        const int frames = std::max(1, int(std::ceil(distance / FINGER_UNITS_PER_FRAME)));
        m_pointer->MoveTo(ToScreen(point), frames);
        at = point;
    }
    // The finger rests one frame on the last point before it lifts.
    m_pointer->Wait(1).Release();
    co_await engine::WaitUntil{[this] { return m_pointer->Finished(); }};
}

// Accepts the cosmetic offer if there is one and returns once the pop-up has gone. Finding no
// offer is normal and ends quietly; an offer without its button is logged, and the run goes on to
// the next step.
engine::Routine AutoPlayer::TakeOffer()
{
    // The result screen makes its offer when it starts; give it the frames to do so.
    for (int frame = 0; frame < 3; ++frame) co_await engine::NextFrame{};
    VLGameplay::PopUpCosmeticUnlock* offer = engine::App::Current().FindObjectOfType<VLGameplay::PopUpCosmeticUnlock>();
    if (!offer || offer->IsBeingDestroyed()) co_return;
    engine::Button* unlock = nullptr;
    // The button is found by its object name, which has to match the content exactly.
    for (engine::Button* b : offer->Owner().FindAllInSelfOrDescendants<engine::Button>())
        if (b->Owner().Name() == "UnlockButton") unlock = b;
    if (!unlock)
    {
        engine::Log::Error("bot: the cosmetic offer has no unlock control");
        co_return;
    }
    // Past the pop-up's opening animation, so the control is where it will stay.
    co_await engine::WaitRealSeconds{0.5f};
    engine::Rect r = engine::UiRect::ScreenRectOf(unlock->GetTransform());
    // Rectangle and pointer share screen pixels from the bottom left, so the centre needs no
    // conversion: x 100 with width 200 is clicked at 200.
    m_pointer->Click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    co_await engine::WaitUntil{[this] { return m_pointer->Finished(); }};
    engine::Ref<VLGameplay::PopUpCosmeticUnlock> open(offer);
    co_await engine::WaitUntil{[&open] { return !open || open->IsBeingDestroyed(); }};
    co_await engine::NextFrame{};
}

// Polls for at most ten frames and stops early once the pop-up shows. Without a pop-up it returns,
// and the levels start straight away.
engine::Routine AutoPlayer::CollectOfflineEarnings()
{
    // The pop-up comes up with the first scene; a few frames are enough for it to show.
    for (int i = 0; i < 10 && !VLGameplay::OfflineEarningsPopUp::IsShowing(); ++i) co_await engine::NextFrame{};
    auto* popup = engine::App::Current().FindObjectOfType<VLGameplay::OfflineEarningsPopUp>();
    if (!popup) co_return;
    engine::Button* button = nullptr;
    for (engine::Button* b : popup->Owner().FindAllInSelfOrDescendants<engine::Button>())
        if (b->Owner().Name() == "ContinueButton") button = b;
    if (!button) co_return;
    // Once its intro has brought the button into place.
    co_await engine::WaitSeconds{1.0f};
    std::printf("bot: collecting offline earnings of %d coins\n", popup->Amount());
    // Read only after the wait, because the intro moves the button and an earlier rectangle would
    // send the click to the wrong place.
    engine::Rect r = engine::UiRect::ScreenRectOf(button->GetTransform());
    m_pointer->Click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    co_await engine::WaitUntil{[this] { return m_pointer->Finished(); }};
    // The static query needs no pointer to the pop-up, which may be gone by the time it closes.
    co_await engine::WaitUntil{[] { return !VLGameplay::OfflineEarningsPopUp::IsShowing(); }};
}

// Clicks the continue button of whichever screen is on top and returns once that screen object is
// destroyed. PlayLevels relies on this before it looks for the next level's game screen.
engine::Routine AutoPlayer::PressContinue()
{
    auto* screens = VLUserInterface::ScreenManager::Instance();
    auto* top = screens ? screens->GetCurrentScreen() : nullptr;
    if (!top) co_return;
    engine::Button* button = nullptr;
    for (engine::Button* b : top->Owner().FindAllInSelfOrDescendants<engine::Button>())
        if (b->Owner().Name() == "ContinueButton") button = b;
    if (!button)
    {
        engine::Log::Error("bot: the result screen has no continue control");
        co_return;
    }
    engine::Rect r = engine::UiRect::ScreenRectOf(button->GetTransform());
    m_pointer->Click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    co_await engine::WaitUntil{[this] { return m_pointer->Finished(); }};
    // The old screen and level go; wait until they have.
    // (Captures stay trivially destructible: g++ 12 destroys some awaitable temporaries twice.)
    engine::Ref<VLUserInterface::Screen> oldScreen(top);
    co_await engine::WaitUntil{[&oldScreen] { return !oldScreen; }};
}
