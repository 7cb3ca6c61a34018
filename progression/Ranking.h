#pragma once
#include <functional>
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/loop/Event.h"

namespace VLGameplay
{
class RankedPlayer;

// The leaderboard: every RankedPlayer of the loaded scenes, best first. Changes only ask for a
// sort; the sort runs once a frame after the animation step and is announced by RankingChanged.
class Ranking : public VLCore::SceneSingleton<Ranking>
{
public:
    using BasicDelegate = std::function<void()>;
    using Token = engine::Event<>::Token;

    static void RegisterType();

    void Init() override {}
    bool PerisistBetweenScenes() override { return true; }
    void OnLateUpdate() override;

    // The rows in ranking order as of the last sort. The list belongs to the ranking.
    static const std::vector<RankedPlayer*>& RankedPlayers() { return s_ranking; }
    void RegisterElement(RankedPlayer* player);
    void DeregisterElement(RankedPlayer* player);
    void Clear() { s_ranking.clear(); }
    // Asks the live ranking (made if there is none) for a sort at the end of the frame.
    static void ScoreChanged();
    static void SendRankingChangedEvent() { RankingChanged.Raise(); }
    // Higher points first; on a tie the local player first, then the name that sorts later.
    static bool Compare(const RankedPlayer* x, const RankedPlayer* y);
    static int CompareOrder(const RankedPlayer* x, const RankedPlayer* y);

    static Token AddRankingChanged(BasicDelegate handler) { return RankingChanged.Subscribe(std::move(handler)); }
    static void RemoveRankingChanged(Token token) { RankingChanged.Unsubscribe(token); }

    // Drops a row without a live ranking (a row destroyed while quitting).
    static void Forget(RankedPlayer* player);

private:
    // Rows are removed from the list when their component goes, so the raw pointers never dangle.
    static inline std::vector<RankedPlayer*> s_ranking;
    static inline engine::Event<> RankingChanged;
    bool m_scoreChanged = false;
};
} // namespace VLGameplay
