#pragma once

namespace VLGameplay
{
// Registers level progress, cosmetics and the leaderboard with the content loader.
void RegisterProgressionComponents();
} // namespace VLGameplay
