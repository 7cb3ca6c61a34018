/*
 * Fills one leaderboard cell from a player and a zero-based position. Init writes the name, points
 * and place, then applies two independent colourings: background and name by local player, icon by
 * place. A widget that is not set is skipped. The player is read during the call and not kept, so
 * a changed score appears only after another Init.
 */
#include "progression/RankingCell.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/CompositeFormat.h"
#include "progression/RankedPlayer.h"

namespace VLGameplay
{
void RankingCell::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<RankingCell>("VLGameplay.RankingCell")
        .Field("m_background", &RankingCell::m_background)
        .Field("m_icon", &RankingCell::m_icon)
        .Field("m_nameText", &RankingCell::m_nameText)
        .Field("m_pointsText", &RankingCell::m_pointsText)
        .Field("m_positionText", &RankingCell::m_positionText)
        .Field("m_pointsFormat", &RankingCell::m_pointsFormat)
        .Field("m_fontSizeChangePerPosition", &RankingCell::m_fontSizeChangePerPosition)
        .Field("m_colorLocalPlayerDifferent", &RankingCell::m_colorLocalPlayerDifferent)
        .Field("m_otherBackgroundColor", &RankingCell::m_otherBackgroundColor)
        .Field("m_playeBackgroundrColor", &RankingCell::m_playeBackgroundrColor)
        .Field("m_otherTextColor", &RankingCell::m_otherTextColor)
        .Field("m_playerTextColor", &RankingCell::m_playerTextColor)
        .Field("m_colorWinningPositions", &RankingCell::m_colorWinningPositions)
        .Field("m_firstColor", &RankingCell::m_firstColor)
        .Field("m_secondColor", &RankingCell::m_secondColor)
        .Field("m_thirdColor", &RankingCell::m_thirdColor)
        .Field("m_normalColor", &RankingCell::m_normalColor);
}

void RankingCell::Init(const RankedPlayer& player, int position)
{
    if (m_nameText) m_nameText->SetText(player.Name());
    // With the default format, 120 points read "120pts".
    if (m_pointsText) m_pointsText->SetText(engine::CompositeFormat(m_pointsFormat, {std::to_string(player.Points())}));
    // When the flag is off the existing colours stay. When it is on, both outcomes set a colour,
    // so a cell reused for another player loses the local player's highlight.
    if (m_colorLocalPlayerDifferent)
    {
        const bool local = player.IsLocalPlayer();
        if (m_background) m_background->SetColor(local ? m_playeBackgroundrColor : m_otherBackgroundColor);
        if (m_nameText) m_nameText->SetColor(local ? m_playerTextColor : m_otherTextColor);
    }
    if (m_positionText) m_positionText->SetText(std::to_string(position + 1));
    // Each place down lowers the best-fit limit by the step: a font size of 40 and a step of 2
    // give 34 at position 3. The default step of 0 takes nothing off.
    if (m_nameText) m_nameText->SetBestFitMaxSize(m_nameText->FontSize() - position * m_fontSizeChangePerPosition);
    if (m_colorWinningPositions && m_icon)
    {
        // Positions from 3 on take the normal colour, which also clears a winning colour left from
        // an earlier call.
        const engine::Color& colour = position == 0   ? m_firstColor
                                      : position == 1 ? m_secondColor
                                      : position == 2 ? m_thirdColor
                                                      : m_normalColor;
        m_icon->SetColor(colour);
    }
}
} // namespace VLGameplay
