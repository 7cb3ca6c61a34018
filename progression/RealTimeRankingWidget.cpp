/*
 * Refills a fixed set of cells at creation and whenever the ranking announces a new order.
 * UpdateScore pairs cell i with row i, hides cells that have no row and notes whether the local
 * player appeared, which decides whether the extra cell is needed.
 */
#include "progression/RealTimeRankingWidget.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "progression/RankedPlayer.h"
#include "progression/RankingCell.h"

namespace VLGameplay
{
void RealTimeRankingWidget::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<RealTimeRankingWidget>("VLGameplay.RealTimeRankingWidget")
        .Field("m_elements", &RealTimeRankingWidget::m_elements)
        .Field("m_extraElement", &RealTimeRankingWidget::m_extraElement);
}

void RealTimeRankingWidget::OnCreate()
{
    // The handler captures this component, so OnDestroy must unsubscribe it before the object
    // goes.
    m_rankingChanged = Ranking::AddRankingChanged([this] { UpdateScore(); });
    m_subscribed = true;
    UpdateScore();
}

void RealTimeRankingWidget::OnDestroy()
{
    BaseBehaviour::OnDestroy();
    if (m_subscribed) Ranking::RemoveRankingChanged(m_rankingChanged);
    m_subscribed = false;
}

void RealTimeRankingWidget::UpdateScore()
{
    const std::vector<RankedPlayer*>& rows = Ranking::RankedPlayers();
    bool localShown = false;
    for (size_t i = 0; i < m_elements.size(); ++i)
    {
        RankingCell* element = m_elements[i].Get();
        // An unset slot still uses up its index, so the cells after it keep their positions.
        if (!element) continue;
        const bool shown = i < rows.size();
        element->Owner().SetActive(shown);
        if (!shown) continue;
        element->Init(*rows[i], int(i));
        localShown = localShown || rows[i]->IsLocalPlayer();
    }
    RankingCell* extra = m_extraElement.Get();
    if (!extra) return;
    if (localShown)
    {
        extra->Owner().SetActive(false);
        return;
    }
    // The index is kept because it is also the position to show: with three top cells, a local
    // player at index 6 appears in the extra cell as place 7.
    int found = -1;
    for (size_t i = m_elements.size(); i < rows.size(); ++i)
        if (rows[i]->IsLocalPlayer()) found = int(i);
    extra->Owner().SetActive(true);
    if (found >= 0) extra->Init(*rows[size_t(found)], found);
}
} // namespace VLGameplay
