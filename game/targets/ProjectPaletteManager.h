#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "game/targets/ProjectPalette.h"
#include "game/targets/SimplePaletteManager.h"

// The game's palette manager: floor and wall colours by level index.
class ProjectPaletteManager : public VLGameplay::SimplePaletteManager
{
public:
    // The live palette manager as this type; null when the live one is of another type.
    static ProjectPaletteManager* Instance();

    // Null when there are no palettes or the chosen one is of another kind.
    std::shared_ptr<ProjectPalette> GetPalette(int index);
    // White when there is no palette to take it from.
    engine::Color GetFloorColour(int index);
    engine::Color GetWallColour(int index);

    static void RegisterType();
};
