/*
 * Narrows the general palette lookup to the game's own palette kind. A colour request goes through
 * GetPalette, which lets the base class choose by level index and then checks the type of what
 * came back. A missing or foreign palette turns into white at the last step, so callers of the
 * colour getters need no null check, while callers of Instance and GetPalette do.
 */
#include "game/targets/ProjectPaletteManager.h"

#include "engine/device/Log.h"

ProjectPaletteManager* ProjectPaletteManager::Instance()
{
    auto* live = SimplePaletteManager::Instance();
    auto* typed = dynamic_cast<ProjectPaletteManager*>(live);
    if (live && !typed) engine::Log::Warning("ProjectPaletteManager: the live palette manager is not the game's");
    return typed;
}

std::shared_ptr<ProjectPalette> ProjectPaletteManager::GetPalette(int index)
{
    auto palette = GetPaletteForLevel(index);
    auto typed = std::dynamic_pointer_cast<ProjectPalette>(palette);
    if (palette && !typed)
        engine::Log::Warning("ProjectPaletteManager: palette \"" + palette->ResourcePath() + "\" has no floor and wall colours");
    return typed;
}

engine::Color ProjectPaletteManager::GetFloorColour(int index)
{
    auto palette = GetPalette(index);
    return palette ? palette->floor : engine::Color::White();
}

engine::Color ProjectPaletteManager::GetWallColour(int index)
{
    auto palette = GetPalette(index);
    return palette ? palette->wall : engine::Color::White();
}

void ProjectPaletteManager::RegisterType()
{
    // Palette loading fails on a kind that is not registered, so this has to run before content
    // naming such a palette is read.
    ProjectPalette::RegisterKind();
    engine::ComponentRegistry::Instance()
        .Register<ProjectPaletteManager>("ProjectPaletteManager")
        .Field("m_palettes", &ProjectPaletteManager::m_palettes);
}
