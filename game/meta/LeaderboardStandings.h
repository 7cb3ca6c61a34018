#pragma once
#include "engine/scene/Component.h"
#include "progression/GameProgressManager.h"

// The game's leaderboard rows: the computer rivals (authored points, names drawn from the
// restricted pool once per session) and the player, whose points follow the levels won.
class LeaderboardStandings : public engine::Component
{
public:
    static void RegisterType();

    void OnStart() override;
    void OnDestroy() override;
    // The player's points for the levels won so far.
    void UpdatePlayerPoints();

    int m_pointsPerLevel = 10;
    // The rivals' names are shuffled with this seed, so every player meets the same rivals.
    int m_nameSeed = 7;

private:
    VLGameplay::GameProgressManager::Token m_levelCompletedToken = 0;
    bool m_subscribed = false;
};
