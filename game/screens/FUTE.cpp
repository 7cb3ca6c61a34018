/*
 * Switches an overlay on and off in answer to four gameplay events. OnCreate subscribes and keeps
 * the tokens, OnDestroy hands them back, and the event handlers and the two content actions all
 * end in SetOverlayActive.
 */
#include "game/screens/FUTE.h"

#include "engine/content/ComponentRegistry.h"

void FUTE::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<FUTE>("FUTE")
        .Action("ShowFTUE", &FUTE::ShowFTUE)
        .Action("HideFTUE", &FUTE::HideFTUE);
}

void FUTE::OnCreate()
{
    m_startedToken = GameplayEvents::SubscribeGameStarted([this] { ShowFTUE(); });
    m_restartedToken = GameplayEvents::SubscribeRestartedGame([this] { ShowFTUE(); });
    m_completeToken = GameplayEvents::SubscribeLevelComplete([this] { HideFTUE(); });
    m_gameOverToken = GameplayEvents::SubscribeGameOver([this] { HideFTUE(); });
    SetOverlayActive(false);
}

// The handlers capture this, so a subscription that outlived the component would call into a
// destroyed object at the next raise.
void FUTE::OnDestroy()
{
    GameplayEvents::UnsubscribeGameStarted(m_startedToken);
    GameplayEvents::UnsubscribeRestartedGame(m_restartedToken);
    GameplayEvents::UnsubscribeLevelComplete(m_completeToken);
    GameplayEvents::UnsubscribeGameOver(m_gameOverToken);
}

void FUTE::ShowFTUE() { SetOverlayActive(true); }
void FUTE::HideFTUE() { SetOverlayActive(false); }

void FUTE::SetOverlayActive(bool active)
{
    // An object without children has no overlay to show.
    if (GetTransform().ChildCount() > 0) GetTransform().GetChild(0)->Owner().SetActive(active);
}
