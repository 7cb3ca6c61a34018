#include "game/flow/Level.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayEvents.h"
#include "game/targets/NPC.h"
#include "game/throw/Dart.h"
#include "motion/PatternMovement.h"

namespace
{
// The sets are a handful of handles each, so a vector searched in order does.
template <typename T> bool Contains(const std::vector<engine::Ref<T>>& set, const T* item)
{
    return item && std::any_of(set.begin(), set.end(), [item](const engine::Ref<T>& r) { return r.Get() == item; });
}

template <typename T> void DropDestroyed(std::vector<engine::Ref<T>>& set)
{
    std::erase_if(set, [](const engine::Ref<T>& r) { return !r.Get(); });
}

template <typename T> void Insert(std::vector<engine::Ref<T>>& set, T* item)
{
    if (!item || Contains(set, static_cast<const T*>(item))) return;
    DropDestroyed(set);
    set.emplace_back(item);
}

// False if the item was not in the set.
template <typename T> bool Erase(std::vector<engine::Ref<T>>& set, const T* item)
{
    auto it = std::find_if(set.begin(), set.end(), [item](const engine::Ref<T>& r) { return item && r.Get() == item; });
    if (it == set.end()) return false;
    set.erase(it);
    DropDestroyed(set);
    return true;
}

template <typename T> size_t LiveCount(const std::vector<engine::Ref<T>>& set)
{
    return size_t(std::count_if(set.begin(), set.end(), [](const engine::Ref<T>& r) { return r.Get() != nullptr; }));
}
} // namespace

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

void Level::RegisterNPC(NPC* npc) { Insert(m_levelNPCs, npc); }

void Level::RemoveNPCFromLevel(NPC* npc)
{
    // Only an enemy that was standing can empty the set: a repeated report of one already down
    // must not win the level (and advance the counter) once more.
    if (!Erase(m_levelNPCs, static_cast<const NPC*>(npc))) return;
    if (!m_levelNPCs.empty()) return;
    // No guard on m_levelCompleted: a reset registers the standing enemies again, and emptying
    // the set once more completes the level once more.
    m_levelCompleted = true;
    if (GameManager* manager = GameManager::Instance()) manager->LevelComplete();
}

void Level::RegisterDart(Dart* dart) { Insert(m_levelDarts, dart); }

void Level::DartFinishedTracing(Dart* dart)
{
    // A dart that already finished since it was last put in a hand asks for nothing again.
    if (!Erase(m_levelDarts, static_cast<const Dart*>(dart))) return;
    if (m_levelDarts.empty() && !m_levelCompleted) GameplayEvents::SendHintRestartLevel(true);
}

size_t Level::StandingNPCCount() const { return LiveCount(m_levelNPCs); }
size_t Level::PendingDartCount() const { return LiveCount(m_levelDarts); }
bool Level::HasNPC(const NPC* npc) const { return Contains(m_levelNPCs, npc); }
bool Level::HasDart(const Dart* dart) const { return Contains(m_levelDarts, dart); }
