#include "game/flow/Level.h"

#include "engine/content/ComponentRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayEvents.h"

void Level::RegisterType() { engine::ComponentRegistry::Instance().Register<Level>("Level"); }

void Level::RegisterNPC(NPC* npc)
{
    if (npc) m_levelNPCs.insert(npc);
}

void Level::RemoveNPCFromLevel(NPC* npc)
{
    if (m_levelNPCs.erase(npc) == 0) return;
    if (!m_levelNPCs.empty()) return;
    // No guard on m_levelCompleted: a reset registers the standing enemies again, and emptying
    // the set once more completes the level once more.
    m_levelCompleted = true;
    if (GameManager* manager = GameManager::Instance()) manager->LevelComplete();
}

void Level::RegisterDart(Dart* dart)
{
    if (dart) m_levelDarts.insert(dart);
}

void Level::DartFinishedTracing(Dart* dart)
{
    if (m_levelDarts.erase(dart) == 0) return;
    if (m_levelDarts.empty() && !m_levelCompleted) GameplayEvents::SendHintRestartLevel(true);
}
