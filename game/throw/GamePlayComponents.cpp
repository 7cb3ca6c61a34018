/*
 * Gathers the gameplay registrations into one call. Both palette managers are registered, under
 * separate names, and the game's own one also registers its palette kind, so this call belongs
 * before any content load.
 */
#include "game/throw/GamePlayComponents.h"

#include "game/targets/Crate.h"
#include "game/targets/NPC.h"
#include "game/targets/ProjectPaletteManager.h"
#include "game/targets/Recolour.h"
#include "game/throw/Dart.h"
#include "game/throw/LevelSolution.h"
#include "game/throw/Player.h"

void RegisterGamePlayComponents()
{
    Player::RegisterType();
    Dart::RegisterType();
    LevelSolution::RegisterType();
    NPC::RegisterType();
    Crate::RegisterType();
    Recolour::RegisterType();
    VLGameplay::SimplePaletteManager::RegisterType();
    ProjectPaletteManager::RegisterType();
}
