/*
 * Hands registration to the level component types' own RegisterType methods.
 */
#include "level/RegisterLevelComponents.h"

#include "level/Chunk.h"
#include "level/ScenarioManager.h"

void RegisterLevelComponents()
{
    ScenarioManager::RegisterType();
    Chunk::RegisterType();
}
