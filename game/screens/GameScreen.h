#pragma once
#include "engine/anim/Animator.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/flow/GameplayEvents.h"
#include "ui/Screen.h"

// The screen shown during play: the level label, the retry button (which pulses when a restart
// would help) and the pop-up shown when two darts touch.
class GameScreen : public VLUserInterface::Screen
{
public:
    static void RegisterType();

    void OnCreate() override;
    void OnDestroy() override;

    void GameplayEvents_HintRestartLevel(bool showHint);
    void GameplayEvents_DartsCollidedEvent();
    engine::Routine DelayLevelFailed();
    // The retry button: straight to the game-over screen, reporting no failure.
    void ResetLevel();
    // Leaves the collision mark where the darts touched, in the level, so it goes with it.
    void MarkCollision();

    // Authoring settings.
    engine::Ref<engine::Text> m_levelNumber;
    engine::Ref<engine::Animator> m_retryButtonAnimator;
    engine::Ref<engine::SceneObject> m_collisionPopup;
    // Template of the mark left in the arena where two darts touched.
    std::string m_collisionMark;

private:
    GameplayEvents::Token m_hintToken = 0;
    GameplayEvents::Token m_collidedToken = 0;
    // A collision has shown the pop-up and started the failure.
    bool m_levelLost = false;
};
