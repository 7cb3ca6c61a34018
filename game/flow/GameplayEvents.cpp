/*
 * Gives the gameplay events one common pattern: subscribing stores a handler and returns a token,
 * unsubscribing takes that token back, and sending raises the event for its subscribers. The
 * events are static, so senders and listeners need no reference to each other and subscriptions
 * are not tied to the life of any object. A handler that captures an object must therefore be
 * removed by its token before that object goes.
 */
#include "game/flow/GameplayEvents.h"

#include <utility>

GameplayEvents::Token GameplayEvents::SubscribeDartFinishedPath(DartDelegate handler)
{
    return DartFinishedPath.Subscribe(std::move(handler));
}
// The token is looked up in this event alone, so it must come from the matching subscribe call.
void GameplayEvents::UnsubscribeDartFinishedPath(Token token) { DartFinishedPath.Unsubscribe(token); }
void GameplayEvents::SendDartFinishedPathEvent(Player* owner) { DartFinishedPath.Raise(owner); }

GameplayEvents::Token GameplayEvents::SubscribeResetDirtyEvent(BasicDelegate handler)
{
    return ResetDirtyEvent.Subscribe(std::move(handler));
}
void GameplayEvents::UnsubscribeResetDirtyEvent(Token token) { ResetDirtyEvent.Unsubscribe(token); }
void GameplayEvents::SendResetDirtyEvent() { ResetDirtyEvent.Raise(); }

GameplayEvents::Token GameplayEvents::SubscribeHintRestartLevel(BoolDelegate handler)
{
    return HintRestartLevel.Subscribe(std::move(handler));
}
void GameplayEvents::UnsubscribeHintRestartLevel(Token token) { HintRestartLevel.Unsubscribe(token); }
void GameplayEvents::SendHintRestartLevel(bool showHint) { HintRestartLevel.Raise(showHint); }

GameplayEvents::Token GameplayEvents::SubscribeDartsCollidedEvent(BasicDelegate handler)
{
    return DartsCollidedEvent.Subscribe(std::move(handler));
}
void GameplayEvents::UnsubscribeDartsCollidedEvent(Token token) { DartsCollidedEvent.Unsubscribe(token); }
// Reaches only the subscribers of this event; GameOver is separate and is sent by
// GameManager::LevelFailed.
void GameplayEvents::SendDartsCollidedEvent() { DartsCollidedEvent.Raise(); }

GameplayEvents::Token GameplayEvents::SubscribeLevelComplete(BasicDelegate handler)
{
    return LevelComplete.Subscribe(std::move(handler));
}
void GameplayEvents::UnsubscribeLevelComplete(Token token) { LevelComplete.Unsubscribe(token); }
// GameManager sends this one second before it asks for the level-complete screen, so handlers
// cannot expect that screen to be up.
void GameplayEvents::SendLevelCompleteEvent() { LevelComplete.Raise(); }

GameplayEvents::Token GameplayEvents::SubscribeGameOver(BasicDelegate handler)
{
    return GameOver.Subscribe(std::move(handler));
}
void GameplayEvents::UnsubscribeGameOver(Token token) { GameOver.Unsubscribe(token); }
// GameManager sends this after FailStage and 0.75 s before the game-over screen replaces the
// current one.
void GameplayEvents::SendGameOverEvent() { GameOver.Raise(); }

GameplayEvents::Token GameplayEvents::SubscribeRestartedGame(BasicDelegate handler)
{
    return RestartedGame.Subscribe(std::move(handler));
}
void GameplayEvents::UnsubscribeRestartedGame(Token token) { RestartedGame.Unsubscribe(token); }
void GameplayEvents::SendRestartGameEvent() { RestartedGame.Raise(); }

GameplayEvents::Token GameplayEvents::SubscribeGameStarted(BasicDelegate handler)
{
    return GameStarted.Subscribe(std::move(handler));
}
void GameplayEvents::UnsubscribeGameStarted(Token token) { GameStarted.Unsubscribe(token); }
void GameplayEvents::SendGameStartedEvent() { GameStarted.Raise(); }
