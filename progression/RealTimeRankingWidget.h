#pragma once
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/scene/Ref.h"
#include "progression/Ranking.h"

namespace VLGameplay
{
class RankingCell;

// The leaderboard live: a fixed set of top rows, refreshed at every new order, plus one extra
// row for the local player when they are not among the top rows.
class RealTimeRankingWidget : public VLCore::BaseBehaviour
{
public:
    static void RegisterType();
    void OnCreate() override;
    void OnDestroy() override;

    void UpdateScore();

    std::vector<engine::Ref<RankingCell>> m_elements;
    engine::Ref<RankingCell> m_extraElement;

private:
    Ranking::Token m_rankingChanged = 0;
    bool m_subscribed = false;
};
} // namespace VLGameplay
