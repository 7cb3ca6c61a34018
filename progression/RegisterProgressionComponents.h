#pragma once

namespace VLGameplay
{
// Registers level progress, the economy (bank, resources, score, upgrades, experience and the
// head-up widgets), cosmetics and the leaderboard with the content loader.
void RegisterProgressionComponents();
} // namespace VLGameplay
