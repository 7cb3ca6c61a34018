/*
 * Ties a row's lifetime to the shared ranking list and requests a sort when points are added or
 * set. The request only raises a flag, so several score changes in one frame cost a single sort.
 */
#include "progression/RankedPlayer.h"

#include "engine/content/ComponentRegistry.h"
#include "progression/Ranking.h"

namespace VLGameplay
{
void RankedPlayer::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<RankedPlayer>("VLGameplay.RankedPlayer")
        .Field("m_points", &RankedPlayer::m_points)
        .Field("m_name", &RankedPlayer::m_name)
        .Field("m_isLocalPlayer", &RankedPlayer::m_isLocalPlayer);
}

void RankedPlayer::OnCreate()
{
    if (Ranking* ranking = Ranking::Instance()) ranking->RegisterElement(this);
}

void RankedPlayer::OnDestroy()
{
    BaseBehaviour::OnDestroy();
    // The list is static and can outlast the ranking instance, so the row is taken out either way;
    // otherwise its pointer would dangle.
    if (Ranking* ranking = Ranking::Instance()) ranking->DeregisterElement(this);
    else Ranking::Forget(this);
}

void RankedPlayer::Init(const std::string& name, bool isLocalPlayer)
{
    m_name = name;
    m_isLocalPlayer = isLocalPlayer;
    m_points = 0;
}

void RankedPlayer::AddPoints(int points)
{
    m_points += points;
    Ranking::ScoreChanged();
}

void RankedPlayer::SetPoints(int points)
{
    m_points = points;
    Ranking::ScoreChanged();
}
} // namespace VLGameplay
