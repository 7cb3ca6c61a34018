#pragma once

namespace VLHaptics
{
// Registers the haptics service's component types with the content loader.
void RegisterHapticsComponents();
} // namespace VLHaptics
