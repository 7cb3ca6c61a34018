#pragma once
#include <functional>
#include <string>

#include "engine/loop/Event.h"

class Player;

// The static hub through which throwers, darts, enemies, crates and screens talk without holding
// references to each other. Each event has a subscribe operation (returns the token to
// unsubscribe with) and a raise operation; raising with no listeners does nothing. Raises are
// synchronous, call the handlers subscribed when the raise began, and may nest.
class GameplayEvents
{
public:
    using DartDelegate = std::function<void(Player* owner)>;
    using BasicDelegate = std::function<void()>;
    using BoolDelegate = std::function<void(bool boolean)>;
    using IntDelegate = std::function<void(int integer)>;
    using StringDelegate = std::function<void(const std::string& text)>;
    using FloatDelegate = std::function<void(float floatValue)>;
    using LongDelegate = std::function<void(long long longInteger)>;

    using Token = engine::Event<>::Token;

    // A dart reached the end of its path or bounced off something; carries its thrower.
    static Token SubscribeDartFinishedPath(DartDelegate handler);
    static void UnsubscribeDartFinishedPath(Token token);
    static void SendDartFinishedPathEvent(Player* owner);

    // A throw begins: everything changed by earlier throws is restored.
    static Token SubscribeResetDirtyEvent(BasicDelegate handler);
    static void UnsubscribeResetDirtyEvent(Token token);
    static void SendResetDirtyEvent();

    // Whether the game screen's retry button should pulse.
    static Token SubscribeHintRestartLevel(BoolDelegate handler);
    static void UnsubscribeHintRestartLevel(Token token);
    static void SendHintRestartLevel(bool showHint);

    // Two darts touched in flight.
    static Token SubscribeDartsCollidedEvent(BasicDelegate handler);
    static void UnsubscribeDartsCollidedEvent(Token token);
    static void SendDartsCollidedEvent();

    static Token SubscribeLevelComplete(BasicDelegate handler);
    static void UnsubscribeLevelComplete(Token token);
    static void SendLevelCompleteEvent();

    static Token SubscribeGameOver(BasicDelegate handler);
    static void UnsubscribeGameOver(Token token);
    static void SendGameOverEvent();

    static Token SubscribeRestartedGame(BasicDelegate handler);
    static void UnsubscribeRestartedGame(Token token);
    static void SendRestartGameEvent();

    static Token SubscribeGameStarted(BasicDelegate handler);
    static void UnsubscribeGameStarted(Token token);
    static void SendGameStartedEvent();

private:
    static inline engine::Event<Player*> DartFinishedPath;
    static inline engine::Event<> ResetDirtyEvent;
    static inline engine::Event<bool> HintRestartLevel;
    static inline engine::Event<> DartsCollidedEvent;
    static inline engine::Event<> LevelComplete;
    static inline engine::Event<> GameOver;
    static inline engine::Event<> RestartedGame;
    static inline engine::Event<> GameStarted;
};
