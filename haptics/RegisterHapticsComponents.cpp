/*
 * Passes registration of the haptics component on to HapticsManager itself.
 */
#include "haptics/RegisterHapticsComponents.h"

#include "haptics/HapticsManager.h"

namespace VLHaptics
{
void RegisterHapticsComponents() { HapticsManager::RegisterType(); }
} // namespace VLHaptics
