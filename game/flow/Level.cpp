#include "game/flow/Level.h"

#include "engine/content/ComponentRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayEvents.h"
#include "motion/PatternMovement.h"

void Level::RegisterType() { engine::ComponentRegistry::Instance().Register<Level>("Level"); }

void Level::OnCreate()
{
    m_resetToken = GameplayEvents::SubscribeResetDirtyEvent([this] { GameplayEvents_ResetDirtyEvent(); });
}

void Level::OnDestroy()
{
    GameplayEvents::UnsubscribeResetDirtyEvent(m_resetToken);
    m_resetToken = 0;
}

void Level::GameplayEvents_ResetDirtyEvent() { VLGameplay::RestartMotionUnder(Owner()); }

void Level::RegisterNPC(NPC* npc)
{
    if (npc) m_levelNPCs.insert(npc);
}

void Level::RemoveNPCFromLevel(NPC* npc)
{
    // Only an enemy that was standing can empty the set: a repeated report of one already down
    // must not win the level (and advance the counter) once more.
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
    // A dart that already finished since it was last put in a hand asks for nothing again.
    if (m_levelDarts.erase(dart) == 0) return;
    if (m_levelDarts.empty() && !m_levelCompleted) GameplayEvents::SendHintRestartLevel(true);
}
