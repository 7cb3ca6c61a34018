#pragma once
#include <memory>
#include <vector>

#include "core/SceneSingleton.h"
#include "game/targets/SimplePaletteScriptable.h"

namespace VLGameplay
{
// Holds the palettes of the game, set on its scene object, and picks one per level; the
// palettes repeat in a cycle.
class SimplePaletteManager : public VLCore::SceneSingleton<SimplePaletteManager>
{
public:
    void Init() override {}

    // m_palettes[levelIndex mod count]; null (with a warning) when no palette is set.
    virtual std::shared_ptr<SimplePaletteScriptable> GetPaletteForLevel(int levelIndex);

    std::vector<std::shared_ptr<SimplePaletteScriptable>> m_palettes;

    static void RegisterType();
};
} // namespace VLGameplay
