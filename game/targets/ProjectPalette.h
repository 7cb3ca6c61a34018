#pragma once
#include "engine/math/Color.h"
#include "game/targets/SimplePaletteScriptable.h"

// The colours of one level look: {"type": "ProjectPalette", "floor": [r, g, b, a], "wall": [...]}.
class ProjectPalette : public VLGameplay::SimplePaletteScriptable
{
public:
    engine::Color floor = engine::Color::White();
    engine::Color wall = engine::Color::White();

    // Makes the kind known to the palette loader.
    static void RegisterKind();
};
