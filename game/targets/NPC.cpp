#include "game/targets/NPC.h"

#include "game/controls/CameraShake.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/device/Random.h"
#include "engine/physics/RigidBody.h"
#include "game/flow/Level.h"
#include "game/targets/Crate.h"
#include "startup/Velorn.h"
#include "engine/device/Log.h"

void NPC::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<NPC>("NPC")
        .Field("m_rigidbodies", &NPC::m_rigidbodies)
        .Field("m_marker", &NPC::m_marker)
        .Field("m_knockDownFX", &NPC::m_knockDownFX)
        .Field("m_crate", &NPC::m_crate)
        .Field("m_enemyColour", &NPC::m_enemyColour)
        .Action("RecoverAfterFall", &NPC::RecoverAfterFall)
        .Action("MarkNPCStunned", &NPC::MarkNPCStunned);
}

engine::Animator* NPC::Anim() const { return m_animator.Get(); }

void NPC::SetCrate(::Crate* crate) { m_crate.Reset(crate); }

void NPC::OnCreate()
{
    m_resetToken = GameplayEvents::SubscribeResetDirtyEvent([this] { GameplayEvents_ResetDirtyEvent(); });
    m_animator.Reset(GetComponent<engine::Animator>());
    m_level.Reset(FindInSelfOrAncestors<Level>());
    if (Level* level = m_level.Get()) level->RegisterNPC(this);
    else engine::Log::Warning("NPC \"" + Name() + "\" stands outside any level: nothing counts it");
    m_startPosition = GetTransform().Position();
    m_startRotation = GetTransform().Rotation();
    // The fall animation's event puts the enemy on the ground of its level.
    OnAnimationEvent("RecoverAfterFall", [this] { RecoverAfterFall(); });
    RandomiseIdleState();
}

void NPC::OnDestroy()
{
    GameplayEvents::UnsubscribeResetDirtyEvent(m_resetToken);
    m_resetToken = 0;
}

void NPC::RandomiseIdleState()
{
    // Play replaces whatever the animator was playing.
    static const char* const IDLES[] = {ANIM_NME_IDLE, ANIM_NME_IDLE_TAUNT, ANIM_NME_IDLE_LOOK};
    const int r = engine::Random::Range(0, 3);
    // A random start so that enemies do not move in step.
    const float start = engine::Random::Value();
    if (engine::Animator* animator = Anim()) animator->Play(IDLES[r], 0, start);
}

void NPC::MarkNPCStunned()
{
    m_isStunned = true;
    if (engine::Animator* animator = Anim()) animator->Play(ANIM_NME_STUNNED);
    if (engine::SceneObject* marker = m_marker.Get()) marker->SetActive(true);
}

void NPC::KillNPC(engine::Vector3 dartDirection)
{
    if (m_immune) return;
    m_markAsDirty = true;
    m_isDead = true;
    if (engine::Animator* animator = Anim()) animator->SetEnabled(false);
    m_impactDirection = dartDirection;
    // The last enemy down wins the level here, before its ragdoll starts.
    if (Level* level = m_level.Get()) level->RemoveNPCFromLevel(this);
    if (engine::SceneObject* marker = m_marker.Get()) marker->SetActive(false);
    if (engine::SceneObject* fx = m_knockDownFX.Get())
    {
        fx->SetActive(false);
        fx->SetActive(true);
    }
    CameraShake::ShakeMain();
    RagdollNPC();
    VLCore::Velorn::TriggerHaptics(VLHaptics::HapticsManager::HapticType::MEDIUM);
}

void NPC::RagdollNPC()
{
    for (size_t i = 0; i < m_rigidbodies.size(); ++i)
    {
        engine::RigidBody* body = m_rigidbodies[i].Get();
        // The pose of the first knock-down is the one every reset goes back to.
        if (m_ragdollPositions.size() <= i)
        {
            m_ragdollPositions.push_back(body ? body->GetTransform().LocalPosition() : engine::Vector3(0));
            m_ragdollRotations.push_back(body ? body->GetTransform().LocalRotation() : engine::Quaternion(1, 0, 0, 0));
        }
        if (body) body->SetIsKinematic(false);
    }
    if (!m_rigidbodies.empty())
        if (engine::RigidBody* first = m_rigidbodies[0].Get())
            first->ApplyForce(m_impactDirection * KNOCK_DOWN_FORCE, engine::Push::Newtons);
}

void NPC::FallOffCrate()
{
    m_fellOffCrate = true;
    StartRoutine(FallOffCrateImmune());
    if (engine::Animator* animator = Anim()) animator->Play(ANIM_FALL_STAND_UP);
}

engine::Routine NPC::FallOffCrateImmune()
{
    m_immune = true;
    co_await engine::WaitRealSeconds{FALL_IMMUNE_SECONDS};
    m_immune = false;
}

void NPC::RecoverAfterFall()
{
    if (Level* level = m_level.Get()) GetTransform().SetParent(&level->GetTransform(), true);
}

void NPC::GameplayEvents_ResetDirtyEvent()
{
    if (m_markAsDirty)
    {
        if (Level* level = m_level.Get()) level->RegisterNPC(this);
        if (engine::Animator* animator = Anim()) animator->SetEnabled(true);
        for (size_t i = 0; i < m_rigidbodies.size(); ++i)
        {
            engine::RigidBody* body = m_rigidbodies[i].Get();
            if (!body) continue;
            body->SetIsKinematic(true);
            if (i < m_ragdollPositions.size())
            {
                body->GetTransform().SetLocalPosition(m_ragdollPositions[i]);
                body->GetTransform().SetLocalRotation(m_ragdollRotations[i]);
            }
        }
        m_isDead = false;
        m_markAsDirty = false;
        GetTransform().SetPositionAndRotation(m_startPosition, m_startRotation);
        if (m_isStunned) MarkNPCStunned();
    }
    if (::Crate* crate = m_crate.Get())
    {
        crate->AttachRagdoll();
        // The fall is authored as a drop of the rig below the enemy's root, and a finished
        // animation holds its last frame: back on a rebuilt crate the enemy would stand sunk
        // into it, so it takes up its idle (or its stunned look) again.
        if (m_fellOffCrate)
        {
            m_fellOffCrate = false;
            if (m_isStunned) MarkNPCStunned();
            else RandomiseIdleState();
        }
    }
}
