/*
 * Paints an object's renderer with the floor or wall colour of the current level. The first
 * enabling, or either registered action, leads to Paint, which looks up the renderer, the live
 * palette manager and the level number in that order. It stops without painting when the renderer
 * or the manager is not there.
 */
#include "game/targets/Recolour.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/device/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/targets/ProjectPaletteManager.h"
#include "progression/GameProgressManager.h"

namespace
{
// The renderer's own material instance, so the shared material of other objects stays as it is.
void Paint(engine::Component& self, bool floor)
{
    engine::MeshRenderer* renderer = self.GetComponent<engine::MeshRenderer>();
    if (!renderer)
    {
        engine::Log::Warning("Recolour on \"" + self.Name() + "\": no mesh renderer to colour");
        return;
    }
    ProjectPaletteManager* palettes = ProjectPaletteManager::Instance();
    // Without a manager of the game's type the material keeps the colour it has.
    if (!palettes) return;
    const int level = VLGameplay::GameProgressManager::CurrentLevel();
    renderer->GetMaterial()->SetMainColor(floor ? palettes->GetFloorColour(level) : palettes->GetWallColour(level));
}
} // namespace

void Recolour::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<Recolour>("Recolour")
        .Field("m_type", &Recolour::m_type)
        .Action("RecolourFloor", &Recolour::RecolourFloor)
        .Action("RecolourWall", &Recolour::RecolourWall);
}

void Recolour::OnEnable()
{
    // Only the first enabling takes the level's colours.
    if (m_recoloured) return;
    // Set before painting, so an attempt that found no renderer or manager is not repeated on a
    // later enabling. The two actions do not look at this flag and repaint on each call.
    m_recoloured = true;
    if (m_type == Type::Wall) RecolourWall();
    else if (m_type == Type::Floor) RecolourFloor();
}

void Recolour::RecolourFloor() { Paint(*this, true); }
void Recolour::RecolourWall() { Paint(*this, false); }
