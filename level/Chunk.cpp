/*
 * Places a new chunk at the running end position, then registers it so that position moves on.
 */
#include "level/Chunk.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/loop/App.h"
#include "level/ScenarioManager.h"

void Chunk::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<Chunk>("Chunk")
        .Field("m_endPoint", &Chunk::m_endPoint)
        .Action("HandleCleanChunks", &Chunk::HandleCleanChunks);
}

void Chunk::HandleCleanChunks() { engine::App::Current().Destroy(Owner()); }

void Chunk::OnCreate()
{
    // Must come before RegisterChunk, which computes the next start from this position.
    GetTransform().SetPosition(ScenarioManager::NextChunkPosition());
    if (ScenarioManager* manager = ScenarioManager::Instance()) manager->RegisterChunk(this);
}
