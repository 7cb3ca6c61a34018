// Registers every component type of the framework and the game with the content loader.
#include "core/RegisterCoreComponents.h"
#include "engine/content/EngineComponents.h"
#include "game/flow/RegisterGameFlow.h"
#include "game/throw/GamePlayComponents.h"

namespace dartline
{
void RegisterAllComponents()
{
    engine::RegisterEngineComponents();
    VLCore::RegisterCoreComponents();
    RegisterGameFlowComponents();
    RegisterGamePlayComponents();
}
} // namespace dartline
