/*
 * Fills the leaderboard rows under this object. OnStart gives each rival a name from the seeded
 * shuffle, subscribes to level completion and sets the player's points at once; later wins refresh
 * the points through the same method, until OnDestroy unsubscribes.
 */
#include "game/meta/LeaderboardStandings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/content/ComponentRegistry.h"
#include "engine/device/Random.h"
#include "engine/scene/SceneObject.h"
#include "game/meta/RandomAINameManager.h"
#include "progression/RankedPlayer.h"

void LeaderboardStandings::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<LeaderboardStandings>("LeaderboardStandings")
        .Field("m_pointsPerLevel", &LeaderboardStandings::m_pointsPerLevel)
        .Field("m_nameSeed", &LeaderboardStandings::m_nameSeed);
}

void LeaderboardStandings::OnStart()
{
    // Naming the rivals must not move the shared generator the game's play draws from.
    const engine::Random::State state = engine::Random::GetState();
    // A seed of zero or less would shuffle without reseeding, so the names would then depend on
    // the generator's current state.
    RandomAINameManager::ShuffleList(m_nameSeed);
    engine::Random::SetState(state);
    // Names are read from the shuffled list by a running index, so drawing them after the state is
    // restored does not disturb the generator.
    for (VLGameplay::RankedPlayer* row : Owner().FindAllInSelfOrDescendants<VLGameplay::RankedPlayer>())
        if (!row->IsLocalPlayer()) row->ChangeName(RandomAINameManager::GetRandomNameRestricted());
    m_levelCompletedToken = VLGameplay::GameProgressManager::AddLevelCompleted([this] { UpdatePlayerPoints(); });
    m_subscribed = true;
    UpdatePlayerPoints();
}

void LeaderboardStandings::OnDestroy()
{
    // The handler captures this object, so it must be removed before the object goes. The flag
    // covers destruction before OnStart, when there is no subscription to remove.
    if (m_subscribed) VLGameplay::GameProgressManager::RemoveLevelCompleted(m_levelCompletedToken);
    m_subscribed = false;
}

void LeaderboardStandings::UpdatePlayerPoints()
{
    // Multiplied in 64 bits so that the product cannot overflow before it is clamped: level
    // 300000000 at 10 points gives 3000000000, shown as 2147483647.
    const int64_t points = int64_t(VLGameplay::GameProgressManager::CurrentLevel()) * m_pointsPerLevel;
    const int shown = int(std::clamp<int64_t>(points, 0, std::numeric_limits<int>::max()));
    for (VLGameplay::RankedPlayer* row : Owner().FindAllInSelfOrDescendants<VLGameplay::RankedPlayer>())
        if (row->IsLocalPlayer()) row->SetPoints(shown);
}
