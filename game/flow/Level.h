#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class NPC;
class Dart;

// Bookkeeping of one loaded level, on the root object of its chunk scene (an ancestor of every
// dart and enemy of the level): the enemies still standing and the darts that have not finished
// a path. An emptied enemy set wins the level; the last dart finishing while enemies stand asks
// for the restart hint. The sets only point at the level's content, which the scene owns.
// They hold handles: a member destroyed without being reported drops out rather than staying
// counted under an address a later object may take.
class Level : public engine::Component
{
public:
    static void RegisterType();

    // Called by an enemy when it is created and when a reset stands it back up.
    void RegisterNPC(NPC* npc);
    // Called when an enemy is knocked down; the last one down completes the level.
    void RemoveNPCFromLevel(NPC* npc);
    // Called by a dart when it is created and each time it is put into a thrower's hand.
    void RegisterDart(Dart* dart);
    // Called by a dart that reached the end of its path.
    void DartFinishedTracing(Dart* dart);

    size_t StandingNPCCount() const;
    size_t PendingDartCount() const;
    bool HasNPC(const NPC* npc) const;
    bool HasDart(const Dart* dart) const;
    bool LevelCompleted() const { return m_levelCompleted; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    // A throw restores the level: its moving pieces start again from their authored start, so
    // the replayed paths meet them where they met them before.
    void GameplayEvents_ResetDirtyEvent();

    uint64_t m_resetToken = 0;
    std::vector<engine::Ref<NPC>> m_levelNPCs;
    std::vector<engine::Ref<Dart>> m_levelDarts;
    bool m_levelCompleted = false;
};
