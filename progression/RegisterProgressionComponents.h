#pragma once

namespace VLGameplay
{
// Registers level progress with the content loader.
void RegisterProgressionComponents();
} // namespace VLGameplay
