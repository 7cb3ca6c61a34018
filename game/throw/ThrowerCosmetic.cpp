/*
 * Keeps at most one look on the thrower, in step with what is equipped. Starting subscribes to
 * equip events and dresses once straight away; each later event runs Dress again, which removes
 * the old copy before making the new one. Destruction ends the subscription.
 */
#include "game/throw/ThrowerCosmetic.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/loop/App.h"
#include "progression/CosmeticManager.h"

void ThrowerCosmetic::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<ThrowerCosmetic>("ThrowerCosmetic")
        .Field("m_anchor", &ThrowerCosmetic::m_anchor)
        .Field("m_teamRenderer", &ThrowerCosmetic::m_teamRenderer);
}

void ThrowerCosmetic::OnStart()
{
    // The callback captures this, so the subscription must not outlive the component.
    m_equippedToken = VLGameplay::UnlockManager::AddCosmeticEquipped([this](const std::string&) { Dress(); });
    m_subscribed = true;
    Dress();
}

void ThrowerCosmetic::OnDestroy()
{
    // The flag records that OnStart ran; without it there is no token to give back.
    if (m_subscribed) VLGameplay::UnlockManager::RemoveCosmeticEquipped(m_equippedToken);
    m_subscribed = false;
}

void ThrowerCosmetic::Dress()
{
    // Only a scene with a catalogue dresses its throwers; none is made for the asking.
    auto* cosmetics = engine::App::Current().FindObjectOfType<VLGameplay::CosmeticManager>();
    if (!cosmetics) return;
    // The thrower may come to life in the same frame as the catalogue.
    cosmetics->EnsureConfigured();
    // The old look goes before the path is read, so an empty path or a failed copy leaves the
    // thrower bare.
    if (engine::SceneObject* old = m_look.Get()) engine::App::Current().Destroy(*old);
    m_look.Reset();
    const std::string path = cosmetics->GetEquipped();
    if (path.empty()) return;
    engine::SceneObject* anchor = m_anchor ? m_anchor.Get() : &Owner();
    engine::SceneObject* look = engine::Instantiate(path, &anchor->GetTransform());
    if (!look) return;
    m_look.Reset(look);
    engine::MeshRenderer* team = m_teamRenderer.Get();
    if (!team) return;
    for (engine::MeshRenderer* part : look->FindAllInSelfOrDescendants<engine::MeshRenderer>())
    {
        const auto& material = part->GetSharedMaterial();
        // The part shares the team renderer's material itself; parts in other materials keep
        // theirs.
        if (material && material->Name() == TEAM_COLOUR_MATERIAL) part->SetSharedMaterial(team->GetSharedMaterial());
    }
}
