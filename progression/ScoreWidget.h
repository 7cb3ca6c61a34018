#pragma once
#include <string>
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/loop/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace VLGameplay
{
// Shows the score, the best and this run's best, by the screen it sits on; on the game-over
// screen it marks a record (tag and sound) and closes the game's score.
class ScoreWidget : public VLCore::BaseBehaviour
{
public:
    enum class TYPE { START = 0, GAME = 1, GAMEOVER = 2 };
    static void RegisterType();

    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

    void SetScore(int score);
    void SetBestScore(int score);
    void SetSessionScore(int score);

    TYPE m_where = TYPE::START;
    engine::Ref<engine::Text> m_score;
    engine::Ref<engine::Text> m_bestScore;
    engine::Ref<engine::Text> m_sessionBestScore;
    std::string m_suffix;
    engine::Ref<engine::SceneObject> m_bestTag;
    engine::Ref<engine::SceneObject> m_dailyBestTag;
    std::vector<engine::Ref<engine::SceneObject>> m_toDisableOnBest;
    std::vector<engine::Ref<engine::SceneObject>> m_toDisableOnSessionBest;

private:
    void SetUp();
    void SetUpGameOver();
    void Write(const engine::Ref<engine::Text>& text, int value) const;

    bool m_started = false;
    engine::Event<int>::Token m_scoreToken = 0;
    engine::Event<>::Token m_placementToken = 0;
};
} // namespace VLGameplay
