#pragma once
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace VLGameplay
{
class RankedPlayer;

// One row of a leaderboard widget: position, name and points of a ranked player, with the
// local player's row and the winning positions coloured as authored.
class RankingCell : public VLCore::BaseBehaviour
{
public:
    static void RegisterType();

    void Init(const RankedPlayer& player, int position);

    engine::Ref<engine::Image> m_background;
    engine::Ref<engine::Image> m_icon;
    engine::Ref<engine::Text> m_nameText;
    engine::Ref<engine::Text> m_pointsText;
    engine::Ref<engine::Text> m_positionText;

    std::string m_pointsFormat = "{0}pts";
    int m_fontSizeChangePerPosition = 0;
    bool m_colorLocalPlayerDifferent = false;
    engine::Color m_otherBackgroundColor{0, 0, 0, 1};
    engine::Color m_playeBackgroundrColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color m_otherTextColor{0, 0, 0, 1};
    engine::Color m_playerTextColor{0.5f, 0.5f, 0.5f, 1};
    bool m_colorWinningPositions = true;
    engine::Color m_firstColor{1, 0.92156863f, 0.015686275f, 1};
    engine::Color m_secondColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color m_thirdColor{1, 0, 1, 1};
    engine::Color m_normalColor{0, 0, 0, 1};
};
} // namespace VLGameplay
