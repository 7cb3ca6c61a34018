#include "game/screens/GameScreen.h"

#include "engine/content/ContentLoader.h"
#include "engine/loop/App.h"
#include "game/flow/Level.h"
#include "game/throw/Dart.h"

#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/GameScreenManager.h"
#include "progression/GameProgressManager.h"

void GameScreen::RegisterType()
{
    RegisterScreenType<GameScreen>("GameScreen")
        .Field("m_levelNumber", &GameScreen::m_levelNumber)
        .Field("m_retryButtonAnimator", &GameScreen::m_retryButtonAnimator)
        .Field("m_collisionPopup", &GameScreen::m_collisionPopup)
        .Field("m_collisionMark", &GameScreen::m_collisionMark)
        .Action("ResetLevel", &GameScreen::ResetLevel);
}

void GameScreen::OnCreate()
{
    m_hintToken = GameplayEvents::SubscribeHintRestartLevel([this](bool showHint) { GameplayEvents_HintRestartLevel(showHint); });
    m_collidedToken = GameplayEvents::SubscribeDartsCollidedEvent([this] { GameplayEvents_DartsCollidedEvent(); });
    // Set once: the label keeps the level this screen was made for.
    if (engine::Text* label = m_levelNumber.Get())
        label->SetText("Level " + std::to_string(int64_t(VLGameplay::GameProgressManager::CurrentLevel()) + 1));
}

void GameScreen::OnDestroy()
{
    Screen::OnDestroy();
    GameplayEvents::UnsubscribeHintRestartLevel(m_hintToken);
    GameplayEvents::UnsubscribeDartsCollidedEvent(m_collidedToken);
}

void GameScreen::GameplayEvents_HintRestartLevel(bool showHint)
{
    if (engine::Animator* animator = m_retryButtonAnimator.Get()) animator->CrossFade(showHint ? "Pulse" : "Idle", 0.1f);
}

void GameScreen::GameplayEvents_DartsCollidedEvent()
{
    // Both darts of a touch are told of it and each raises the collision, and more darts may
    // meet before this screen goes: the level is still lost once, with one failure report, one
    // GameOver and one game-over screen.
    if (m_levelLost) return;
    m_levelLost = true;
    if (engine::SceneObject* popup = m_collisionPopup.Get()) popup->SetActive(true);
    MarkCollision();
    StartRoutine(DelayLevelFailed());
}

engine::Routine GameScreen::DelayLevelFailed()
{
    // Real time: the pop-up holds as long whatever the time scale. The routine belongs to this
    // screen, so a screen replaced in the meantime never reports the failure.
    co_await engine::WaitRealSeconds{0.7f};
    if (GameManager* manager = GameManager::Instance()) manager->LevelFailed();
}

void GameScreen::ResetLevel() { GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_OVER, false); }

void GameScreen::MarkCollision()
{
    if (m_collisionMark.empty()) return;
    Level* level = engine::App::Current().FindObjectOfType<Level>();
    engine::SceneObject* mark = engine::Instantiate(m_collisionMark, level ? &level->GetTransform() : nullptr);
    if (mark) mark->GetTransform().SetPosition(Dart::LastTouchPoint());
}
