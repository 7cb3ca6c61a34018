#pragma once
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/ColumnLayout.h"

namespace VLGameplay
{
// The leaderboard as a full list, built once when the widget starts: one copy of the cell
// template per ranked row, in ranking order, under the layout. Later changes are not followed.
class RankingWidget : public VLCore::BaseBehaviour
{
public:
    static void RegisterType();
    void OnStart() override;

    // Resource path of the RankingCell template.
    std::string m_cellModel;
    engine::Ref<engine::ColumnLayout> m_layout;
};
} // namespace VLGameplay
