#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/flow/GameplayEvents.h"
#include "game/targets/RagdollColours.h"

namespace engine
{
class BoxCollider;
class MeshRenderer;
class Material;
} // namespace engine
class NPC;

// A coloured box that may carry an enemy. A dart of the crate's colour breaks it and drops the
// enemy; a new throw rebuilds it and puts the enemy back on top.
class Crate : public engine::Component
{
public:
    static void RegisterType();

    RagdollColours CrateColour() const { return m_crateColour; }
    NPC* CrateNPC() const { return m_crateNPC.Get(); }
    bool IsBroken() const { return m_markAsDirty; }

    void AttachRagdoll();
    void BreakCrate();
    void GameplayEvents_ResetDirtyEvent();

    void OnCreate() override;
    void OnDestroy() override;

    // Authored.
    engine::Ref<engine::MeshRenderer> m_crateMesh;
    engine::Ref<engine::SceneObject> m_ragdollAttach;
    // Enemy templates by colour value (Green, Blue, Red), as resource paths.
    std::vector<std::string> m_ragdolls;
    // Kept for the authors; nothing reads it.
    std::vector<std::shared_ptr<engine::Material>> m_crateMaterials;
    engine::Ref<engine::SceneObject> m_crateVFX;
    RagdollColours m_ragdollColour = RagdollColours::NONE;
    RagdollColours m_crateColour = RagdollColours::Green;

private:
    engine::Ref<NPC> m_crateNPC;
    engine::Ref<engine::BoxCollider> m_boxCollider;
    bool m_markAsDirty = false;
    GameplayEvents::Token m_resetToken = 0;
};
