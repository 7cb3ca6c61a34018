/*
 * Builds the list in one pass at start: it takes the ranking's current order, makes a cell for
 * each row with the row's index as its position, then arranges the layout.
 */
#include "progression/RankingWidget.h"

#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "progression/RankedPlayer.h"
#include "progression/Ranking.h"
#include "progression/RankingCell.h"

namespace VLGameplay
{
void RankingWidget::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<RankingWidget>("VLGameplay.RankingWidget")
        .Field("m_cellModel", &RankingWidget::m_cellModel)
        .Field("m_layout", &RankingWidget::m_layout);
}

void RankingWidget::OnStart()
{
    // Without a layout the cells go directly under this widget's own object.
    engine::Transform* parent = m_layout ? &m_layout->Owner().GetTransform() : &Owner().GetTransform();
    // The rows are copied first: building cells can create rows of their own.
    const std::vector<RankedPlayer*> rows = Ranking::RankedPlayers();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        engine::SceneObject* copy = engine::Instantiate(m_cellModel, parent);
        if (!copy) return;
        RankingCell* cell = copy->GetComponent<RankingCell>();
        if (!cell)
        {
            // Rows share one template, so a copy without the component means the others would lack
            // it too; stopping here logs the error once.
            engine::Log::Error("RankingWidget: \"" + m_cellModel + "\" has no RankingCell");
            return;
        }
        cell->Init(*rows[i], int(i));
    }
    if (m_layout) m_layout->Arrange();
}
} // namespace VLGameplay
