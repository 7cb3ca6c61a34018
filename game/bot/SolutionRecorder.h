#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/flow/GameplayEvents.h"

class Player;

// The authoring recorder: while a level is played by hand it notes, for every release, the
// thrower and the points the finger fixed on the ground; when the level is won, those paths (the
// last one of each thrower, in the order of those last throws) become the LevelSolution of the
// level's scene file, which the bot and the level checker then play.
class SolutionRecorder : public engine::Component
{
public:
    struct RecordedThrow
    {
        engine::Ref<Player> player;
        std::string playerPath; // "B21/PlayerGreen"
        engine::Vector3 press{0, 1, 0};
        std::vector<engine::Vector3> path; // level coordinates, on the ground (y = 0)
    };

    // Writes the throws into the LevelSolution of the scene file at scenePath (the root object's
    // component, replacing its "m_throws"). Returns false, with the reason, when the file cannot be
    // read or written or has no root object.
    static bool WriteSolution(const std::string& scenePath, const std::vector<RecordedThrow>& throws, std::string& error);

    const std::vector<RecordedThrow>& Throws() const { return m_throws; }
    const std::string& LastWritten() const { return m_lastWritten; }

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    struct Watch
    {
        engine::Ref<Player> player;
        bool drawing = false;
        std::vector<engine::Vector3> lastPoints;
    };
    void Released(Player& player, const std::vector<engine::Vector3>& fingerPoints);
    void LevelWon();

    std::vector<Watch> m_watches;
    std::vector<RecordedThrow> m_throws;
    std::string m_lastWritten;
    GameplayEvents::Token m_completeToken = 0;
};
