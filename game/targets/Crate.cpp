/*
 * Runs a crate through its cycle of being built, broken and rebuilt. OnCreate makes the enemy from
 * a template and seats it with AttachRagdoll; BreakCrate hides the box and lets the enemy fall;
 * the reset event seats it again. m_markAsDirty records that the crate is broken, and m_crateNPC
 * keeps hold of the enemy throughout, so the same one returns.
 */
#include "game/targets/Crate.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/targets/NPC.h"

void Crate::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<Crate>("Crate")
        .Field("m_crateMesh", &Crate::m_crateMesh)
        .Field("m_ragdollAttach", &Crate::m_ragdollAttach)
        .Field("m_ragdolls", &Crate::m_ragdolls)
        .Field("m_crateMaterials", &Crate::m_crateMaterials)
        .Field("m_crateVFX", &Crate::m_crateVFX)
        .Field("m_ragdollColour", &Crate::m_ragdollColour)
        .Field("m_crateColour", &Crate::m_crateColour)
        .Action("BreakCrate", &Crate::BreakCrate)
        .Action("AttachRagdoll", &Crate::AttachRagdoll);
}

void Crate::OnCreate()
{
    // Subscribed before the enemy exists, so on every reset this crate is rebuilt before its
    // enemy's own handler runs.
    m_resetToken = GameplayEvents::SubscribeResetDirtyEvent([this] { GameplayEvents_ResetDirtyEvent(); });
    m_boxCollider.Reset(GetComponent<engine::BoxCollider>());
    if (m_ragdollColour == RagdollColours::NONE) return;

    const size_t index = size_t(m_ragdollColour);
    // The colour's value is the index into the templates: with two entries, a colour of value 2
    // stops here and the crate stays without an enemy, as it does for an empty path.
    if (index >= m_ragdolls.size() || m_ragdolls[index].empty())
    {
        engine::Log::Error("Crate \"" + Name() + "\" has no enemy template for " + RagdollColourName(m_ragdollColour));
        return;
    }
    engine::SceneObject* attach = m_ragdollAttach.Get();
    engine::SceneObject* copy =
        engine::Instantiate(m_ragdolls[index], attach ? &attach->GetTransform() : &GetTransform());
    if (!copy) return; // the loader has said why
    NPC* npc = copy->GetComponent<NPC>();
    if (!npc)
    {
        engine::Log::Error("Crate \"" + Name() + "\": template \"" + m_ragdolls[index] + "\" carries no NPC");
        return;
    }
    m_crateNPC.Reset(npc);
    AttachRagdoll();
}

void Crate::OnDestroy()
{
    GameplayEvents::UnsubscribeResetDirtyEvent(m_resetToken);
    m_resetToken = 0;
}

// Also called by the enemy's own reset handler, even for an unbroken crate, so it must stay
// harmless to repeat.
void Crate::AttachRagdoll()
{
    m_markAsDirty = false;
    if (engine::BoxCollider* box = m_boxCollider.Get()) box->SetEnabled(true);
    if (engine::MeshRenderer* mesh = m_crateMesh.Get()) mesh->SetEnabled(true);
    if (NPC* npc = m_crateNPC.Get())
    {
        npc->SetCrate(this);
        engine::SceneObject* attach = m_ragdollAttach.Get();
        npc->GetTransform().SetParent(attach ? &attach->GetTransform() : &GetTransform());
        // Undoes whatever the fall or the enemy's return to its start position did to its place.
        npc->GetTransform().SetLocalPosition(engine::Vector3(0, 0, 0));
    }
}

void Crate::BreakCrate()
{
    m_markAsDirty = true;
    if (engine::BoxCollider* box = m_boxCollider.Get()) box->SetEnabled(false);
    if (engine::MeshRenderer* mesh = m_crateMesh.Get()) mesh->SetEnabled(false);
    if (engine::SceneObject* vfx = m_crateVFX.Get()) vfx->SetActive(true);
    if (NPC* npc = m_crateNPC.Get())
    {
        // With its link cleared, the enemy's reset handler would skip the crate; AttachRagdoll
        // restores the link.
        npc->SetCrate(nullptr);
        npc->FallOffCrate();
    }
}

void Crate::GameplayEvents_ResetDirtyEvent()
{
    // Must run before the enemy's handler, which needs the link to leave the fall animation's last
    // frame and idle again.
    if (m_markAsDirty) AttachRagdoll();
}
