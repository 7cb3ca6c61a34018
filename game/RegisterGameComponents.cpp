/*
 * Makes the game's own component types known to the content side, one RegisterType call per type,
 * with no result to check. The calls pass nothing to one another. Interface components such as
 * Text and Button are registered separately, by RegisterUiComponents. A new game component needs
 * both its header above and a call in this list.
 */
#include "game/RegisterGameComponents.h"

#include "game/controls/CameraController.h"
#include "game/controls/CameraShake.h"
#include "game/controls/CurvedLineDisplay.h"
#include "game/controls/EventPropagator.h"
#include "game/controls/HintHand.h"
#include "game/controls/InfinityControls.h"
#include "game/controls/SwipeDetector.h"
#include "game/controls/UIFollowWorldSpaceObject.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/meta/CosmeticOffer.h"
#include "game/meta/LeaderboardStandings.h"
#include "game/screens/FUTE.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/EnemiesLeftCounter.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LevelCompleteScreen.h"
#include "game/screens/LevelSelectScreen.h"
#include "game/screens/MetaDebugText.h"
#include "game/screens/StartScreen.h"
#include "game/targets/Crate.h"
#include "game/targets/NPC.h"
#include "game/targets/ProjectPaletteManager.h"
#include "game/targets/Recolour.h"
#include "game/targets/TeamLook.h"
#include "game/throw/Dart.h"
#include "game/throw/LevelSolution.h"
#include "game/throw/Player.h"
#include "game/throw/ThrowerCosmetic.h"

void RegisterGameComponents()
{
    // Registration belongs before the first scene load, since scene files are turned into objects
    // and fields by way of the registered types.
    GameManager::RegisterType();
    Level::RegisterType();
    LeaderboardStandings::RegisterType();
    CosmeticOffer::RegisterType();
    GameScreen::RegisterType();
    StartScreen::RegisterType();
    LevelCompleteScreen::RegisterType();
    GameOverScreen::RegisterType();
    LevelSelectScreen::RegisterType();
    FUTE::RegisterType();
    MetaDebugText::RegisterType();
    Player::RegisterType();
    ThrowerCosmetic::RegisterType();
    Dart::RegisterType();
    LevelSolution::RegisterType();
    NPC::RegisterType();
    Crate::RegisterType();
    Recolour::RegisterType();
    // This type lives in the VLGameplay namespace and has no header of its own name in the list
    // above; its declaration arrives through one of the others.
    VLGameplay::SimplePaletteManager::RegisterType();
    ProjectPaletteManager::RegisterType();
    CameraController::RegisterType();
    UIFollowWorldSpaceObject::RegisterType();
    SwipeDetector::RegisterType();
    InfinityControls::RegisterType();
    EventPropagator::RegisterType();
    // The points are a component type of their own beside the display, so both need a call.
    CurvedLinePoint::RegisterType();
    CurvedLineDisplay::RegisterType();
    CameraShake::RegisterType();
    HintHand::RegisterType();
    EnemiesLeftCounter::RegisterType();
    TeamLook::RegisterType();
}
