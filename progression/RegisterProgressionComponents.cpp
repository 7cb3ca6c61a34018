#include "progression/RegisterProgressionComponents.h"

#include "progression/GameProgressManager.h"

namespace VLGameplay
{
void RegisterProgressionComponents() { GameProgressManager::RegisterType(); }
} // namespace VLGameplay
