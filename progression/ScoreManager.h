#pragma once
#include <map>
#include <string>

#include "core/SceneSingleton.h"
#include "engine/loop/Event.h"

namespace VLGameplay
{
// The score of the game in progress with the best ever (kept in the preference store) and the
// best of this run of the app (memory only), per named placement.
class ScoreManager : public VLCore::SceneSingleton<ScoreManager>
{
public:
    static constexpr const char* DEFAULT = "Detaulf";
    static constexpr const char* BEST_SCORE = "bestScore";

    static void RegisterType();

    void Init() override { InternalInit(); }
    void InternalInit();
    int Score() const { return m_score; }
    int BestScore() const { return m_bestScore; }
    int BestSessionScore() const { return m_bestSessionScore; }
    const std::string& ScorePlacement() const { return m_scorePlacement; }

    void ChangePlacement(const std::string& newPlacement);
    void AddScore(int addScore);
    void SetScore(int newScore);
    // Closes the game's score: records the bests and resets the score (silently).
    void UpdateScores();
    // An empty placement means the current one.
    int GetBestScore(const std::string& placement) const;

    static inline engine::Event<int> ScoreChanged;
    static inline engine::Event<> PlacementChanged;

private:
    int m_score = 0;
    int m_bestScore = 0;
    int m_bestSessionScore = 0;
    std::string m_scorePlacement = DEFAULT;
    std::map<std::string, int> m_sessionScoreSave;
};
} // namespace VLGameplay
