#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/flow/GameplayEvents.h"

namespace engine
{
class ScriptedPointer;
}
class LevelSolution;

// The bot. Plays levels from the stored level counter with the solutions the levels carry,
// through the real input path: it presses on each thrower, drags the finger through the
// solution's points at a finger's pace, releases, waits for the result and presses the result
// screen's continue control as a player would. One line per level goes to its output.
class AutoPlayer : public engine::Component
{
public:
    struct LevelResult
    {
        int64_t levelNumber = 0; // as shown to the player
        std::string sceneName;
        bool won = false;
        int throws = 0;
        float gameSeconds = 0;
        // Why a lost level was lost: the darts touched, or who was still standing.
        std::string lostBecause;
        std::string Line() const;
    };

    // A level not decided within this much game time counts as lost.
    static constexpr float LEVEL_TIME_LIMIT = 60.0f;
    // Finger speed over the ground, in world units per frame (about 1.2 arena widths a second at
    // 60 fps, near the pace a finger crosses the screen).
    static constexpr float FINGER_UNITS_PER_FRAME = 0.2f;

    void Play(int levels, std::function<void(const LevelResult&)> onLevel = nullptr);
    // Instead of the solutions, throw every thrower of the solution straight ahead (in the
    // solution's order): the check that a level asks for more than that.
    void SetStraightThrows(bool straight) { m_straight = straight; }
    // Draws every solution path shifted by this much over the ground (x, z): a player who draws
    // a little off the line.
    void SetPathOffset(engine::Vector2 offset) { m_pathOffset = offset; }

    bool Finished() const { return m_finished; }
    bool AllWon() const { return m_levelsWon == m_levelsPlayed; }
    // Counts only: a bot left playing for thousands of levels keeps nothing per level.
    int LevelsPlayed() const { return m_levelsPlayed; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine PlayLevels(int levels);
    engine::Routine PlayOneLevel(LevelResult& result);
    engine::Routine Throw(const LevelSolution& solution, int index);
    // Unlocks the cosmetic a result screen offers, as a player taking it would.
    engine::Routine TakeOffer();
    engine::Routine PressContinue();
    // Collects the coins of an offline-earnings pop-up the start showed, as a player would.
    engine::Routine CollectOfflineEarnings();
    engine::Vector2 ToScreen(const engine::Vector3& world) const;
    LevelSolution* FindSolution() const;

    std::shared_ptr<engine::ScriptedPointer> m_pointer;
    std::function<void(const LevelResult&)> m_onLevel;
    int m_levelsPlayed = 0;
    int m_levelsWon = 0;
    bool m_finished = false;
    bool m_straight = false;
    engine::Vector2 m_pathOffset{0, 0};
    bool m_levelWon = false;
    bool m_levelLost = false;
    int m_dartsFinished = 0;
    GameplayEvents::Token m_completeToken = 0;
    GameplayEvents::Token m_overToken = 0;
    GameplayEvents::Token m_finishedToken = 0;
};
