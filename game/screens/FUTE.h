#pragma once
#include "engine/scene/Component.h"
#include "game/flow/GameplayEvents.h"

// The first-time tutorial overlay: its object's first child. Hidden when created and whenever
// a level ends; shown when a game starts or restarts.
class FUTE : public engine::Component
{
public:
    static void RegisterType();

    void OnCreate() override;
    void OnDestroy() override;

    void ShowFTUE();
    void HideFTUE();

private:
    void SetOverlayActive(bool active);

    GameplayEvents::Token m_startedToken = 0;
    GameplayEvents::Token m_restartedToken = 0;
    GameplayEvents::Token m_completeToken = 0;
    GameplayEvents::Token m_gameOverToken = 0;
};
