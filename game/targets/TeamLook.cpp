/*
 * Dresses an object in the look of its team, which it takes from the thrower, enemy or crate
 * component beside it. OnCreate shows the badge and does the one-time colouring; on a thrower it
 * goes on to the path materials and from there to the dart. OnUpdate then polls whether the owner
 * still stands and hands the answer to ShowMarker, which touches the badges when that answer
 * changes.
 */
#include "game/targets/TeamLook.h"

#include "engine/device/Log.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRenderer.h"
#include "game/targets/Crate.h"
#include "game/targets/NPC.h"
#include "game/throw/Dart.h"
#include "game/throw/Player.h"

namespace
{
// Null for NONE and for a list that is too short, so a look may leave lists unfilled. Red is 2 and
// needs at least three entries.
template <typename T> T* At(const std::vector<T>& list, RagdollColours team)
{
    const size_t i = size_t(team);
    return team != RagdollColours::NONE && i < list.size() ? const_cast<T*>(&list[i]) : nullptr;
}
} // namespace

void TeamLook::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<TeamLook>("TeamLook")
        .Field("m_markers", &TeamLook::m_markers)
        .Field("m_pathMaterials", &TeamLook::m_pathMaterials)
        .Field("m_replayMaterials", &TeamLook::m_replayMaterials)
        .Field("m_teamColours", &TeamLook::m_teamColours)
        .Field("m_tintedBursts", &TeamLook::m_tintedBursts);
}

RagdollColours TeamLook::Team() const
{
    if (const Player* p = GetComponent<Player>()) return p->RagdollColour();
    if (const NPC* n = GetComponent<NPC>()) return n->RagdollColour();
    if (const ::Crate* c = GetComponent<::Crate>()) return c->CrateColour();
    return RagdollColours::NONE;
}

void TeamLook::OnCreate()
{
    const RagdollColours team = Team();
    ShowMarker(true);
    if (const engine::Color* colour = At(m_teamColours, team))
        for (const auto& burst : m_tintedBursts)
            if (engine::SceneObject* o = burst.Get())
                if (auto* particles = o->GetComponent<engine::ParticleBurst>()) particles->m_color = *colour;
    Player* player = GetComponent<Player>();
    if (!player) return;
    auto* path = At(m_pathMaterials, team);
    if (!path || !*path)
    {
        engine::Log::Warning("TeamLook on \"" + Name() + "\": no path material for " + RagdollColourName(team));
        return;
    }
    player->m_lineGood = *path;
    // Without a replay material for the team, the player keeps the one it has.
    if (auto* replay = At(m_replayMaterials, team); replay && *replay) player->m_lineReplay = *replay;
    // The dart flies in the same colour as the path it follows.
    const engine::Color colour = (*path)->MainColor();
    if (Dart* dart = player->m_dart.Get())
    {
        // The ribbon keeps its own alpha, so its authored transparency survives the tint.
        if (engine::SceneObject* trail = dart->m_trail.Get())
            if (auto* ribbon = trail->GetComponent<engine::TrailRenderer>())
                ribbon->m_color = engine::Color(colour.r, colour.g, colour.b, ribbon->m_color.a);
        if (engine::SceneObject* hit = dart->m_hitParticle.Get())
            if (auto* burst = hit->GetComponent<engine::ParticleBurst>()) burst->m_color = colour;
    }
}

void TeamLook::OnUpdate()
{
    // A thrower has neither component, so its badge stays on.
    bool standing = true;
    if (const NPC* n = GetComponent<NPC>()) standing = !n->IsDead();
    else if (const ::Crate* c = GetComponent<::Crate>()) standing = !c->IsBroken();
    ShowMarker(standing);
}

void TeamLook::ShowMarker(bool standing)
{
    // The first call passes whatever its argument, because the badges may have been authored in
    // either state.
    if (m_everShown && standing == m_shown) return;
    m_everShown = true;
    m_shown = standing;
    const RagdollColours team = Team();
    for (size_t i = 0; i < m_markers.size(); ++i)
        if (engine::SceneObject* marker = m_markers[i].Get()) marker->SetActive(standing && i == size_t(team));
}
