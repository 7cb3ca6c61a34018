#pragma once
#include <memory>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/targets/RagdollColours.h"

// What tells the teams apart besides their colour, and what paints a thrower's path and dart in
// its team's colour. It sits on a thrower, an enemy or a crate and reads the team from it:
// - m_markers (one per team, in RagdollColours order: Green, Blue, Red) are shape badges; the one
//   of the team is shown while its owner stands (an enemy not yet down, a crate not yet broken),
//   the others never, so the game reads without telling the colours apart;
// - on a thrower, m_pathMaterials and m_replayMaterials (same order) become its drawn path and
//   its replayed path, and its dart's trail and hit burst take the team's path colour;
// - the bursts of m_tintedBursts (a knock-down, a crate's debris) take m_teamColours of the team.
class TeamLook : public engine::Component
{
public:
    std::vector<engine::Ref<engine::SceneObject>> m_markers;
    std::vector<std::shared_ptr<engine::Material>> m_pathMaterials;
    std::vector<std::shared_ptr<engine::Material>> m_replayMaterials;
    std::vector<engine::Color> m_teamColours;
    std::vector<engine::Ref<engine::SceneObject>> m_tintedBursts;

    // The team of the thrower, enemy or crate on this object (NONE without one).
    RagdollColours Team() const;

    void OnCreate() override;
    void OnUpdate() override;

    static void RegisterType();

private:
    void ShowMarker(bool standing);
    bool m_shown = false;
    bool m_everShown = false;
};
