/*
 * Picks a palette for a level by wrapping the level index around the authored list, so a short
 * list serves any number of levels.
 */
#include "game/targets/SimplePaletteManager.h"

#include "engine/device/Log.h"

namespace VLGameplay
{
std::shared_ptr<SimplePaletteScriptable> SimplePaletteManager::GetPaletteForLevel(int levelIndex)
{
    if (m_palettes.empty())
    {
        engine::Log::Warning("SimplePaletteManager: no palettes are set, level " + std::to_string(levelIndex) +
                             " keeps its authored colours");
        return nullptr;
    }
    // The empty list has returned above, so the remainder below never divides by zero.
    const int count = int(m_palettes.size());
    // A negative index still lands inside the list.
    int index = levelIndex % count;
    // The remainder takes the sign of the level: with 3 palettes, level 7 gives 1, while level -1
    // gives -1 and becomes 2 here.
    if (index < 0) index += count;
    return m_palettes[size_t(index)];
}

void SimplePaletteManager::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<SimplePaletteManager>("VLGameplay.SimplePaletteManager")
        .Field("m_palettes", &SimplePaletteManager::m_palettes);
}
} // namespace VLGameplay
