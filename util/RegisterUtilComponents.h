#pragma once

namespace VLGameplay
{
// Registers the gameplay framework's scene utilities (camera fit, timed removal, contact actions,
// the typewriter) with the content registry.
void RegisterUtilComponents();
} // namespace VLGameplay
