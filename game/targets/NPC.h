#pragma once
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/flow/GameplayEvents.h"
#include "game/targets/RagdollColours.h"

namespace engine
{
class Animator;
class RigidBody;
} // namespace engine
class Crate;
class Level;

// An enemy: idles on the spot, looks stunned once a thrower's path ran over it, falls off its
// crate when the crate breaks, drops as a ragdoll when a dart of its colour knocks it down, and
// stands back up where it started when a new throw begins.
class NPC : public engine::Component
{
public:
    static constexpr const char* ANIM_NME_IDLE = "nme_idle";
    static constexpr const char* ANIM_NME_IDLE_TAUNT = "nme_idle_taunt";
    static constexpr const char* ANIM_NME_IDLE_LOOK = "nme_idle_look";
    static constexpr const char* ANIM_NME_STUNNED = "nme_stunned";
    static constexpr const char* ANIM_FALL_STAND_UP = "FallStandUp";
    // The force is applied over one physics step, not as an impulse.
    static constexpr float KNOCK_DOWN_FORCE = 2500.0f;
    static constexpr float FALL_IMMUNE_SECONDS = 0.1f;

    static void RegisterType();

    ::Crate* Crate() const { return m_crate.Get(); }
    void SetCrate(::Crate* crate);
    RagdollColours RagdollColour() const { return m_enemyColour; }
    bool IsDead() const { return m_isDead; }
    bool IsStunned() const { return m_isStunned; }
    bool IsImmune() const { return m_immune; }

    void RandomiseIdleState();
    void MarkNPCStunned();
    void KillNPC(engine::Vector3 dartDirection);
    void RagdollNPC();
    void FallOffCrate();
    engine::Routine FallOffCrateImmune();
    void RecoverAfterFall();
    void GameplayEvents_ResetDirtyEvent();

    void OnCreate() override;
    void OnDestroy() override;

    // Authored.
    std::vector<engine::Ref<engine::RigidBody>> m_rigidbodies;
    engine::Ref<engine::SceneObject> m_marker;
    // Played at every knock-down (a burst on the object, shown again each time).
    engine::Ref<engine::SceneObject> m_knockDownFX;
    engine::Ref<::Crate> m_crate;
    RagdollColours m_enemyColour = RagdollColours::Green;

    // Seen by tests and tools.
    Level* GetLevel() const { return m_level.Get(); }
    const engine::Vector3& ImpactDirection() const { return m_impactDirection; }

private:
    engine::Animator* Anim() const;

    engine::Ref<engine::Animator> m_animator;
    bool m_isDead = false;
    bool m_isStunned = false;
    bool m_immune = false;
    engine::Vector3 m_impactDirection{0, 0, 0};
    engine::Ref<Level> m_level;
    engine::Vector3 m_startPosition{0, 0, 0};
    engine::Quaternion m_startRotation{1, 0, 0, 0};
    bool m_markAsDirty = false;
    // Fell off its crate since it last stood on it.
    bool m_fellOffCrate = false;
    std::vector<engine::Vector3> m_ragdollPositions;
    std::vector<engine::Quaternion> m_ragdollRotations;
    GameplayEvents::Token m_resetToken = 0;
};
