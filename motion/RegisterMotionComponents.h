#pragma once

namespace VLGameplay
{
// Registers the splines and pattern movements with the content loader.
void RegisterMotionComponents();
} // namespace VLGameplay
