/*
 * Keeps a running score for the current placement and compares it with two records when a game
 * closes. Points come in through AddScore or SetScore, which raise ScoreChanged, and UpdateScores
 * then settles the records and zeroes the score. The lasting record sits in Preferences under
 * BEST_SCORE joined to the placement name, the session one in a map in memory.
 */
#include "progression/ScoreManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/prefs/Preferences.h"

namespace VLGameplay
{
void ScoreManager::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<ScoreManager>("VLGameplay.ScoreManager")
        .Action("ChangePlacement", &ScoreManager::ChangePlacement)
        .Action("AddScore", &ScoreManager::AddScore)
        .Action("SetScore", &ScoreManager::SetScore)
        .Action("UpdateScores", &ScoreManager::UpdateScores);
}

void ScoreManager::InternalInit()
{
    m_score = 0;
    auto session = m_sessionScoreSave.find(m_scorePlacement);
    m_bestSessionScore = session == m_sessionScoreSave.end() ? 0 : session->second;
    m_bestScore = engine::Preferences::Shared().GetInt(BEST_SCORE + m_scorePlacement, 0);
}

// A running score that UpdateScores has not yet recorded is dropped, because InternalInit zeroes
// it. The event comes last so that handlers read the new placement's records.
void ScoreManager::ChangePlacement(const std::string& newPlacement)
{
    if (newPlacement == m_scorePlacement) return;
    m_scorePlacement = newPlacement;
    InternalInit();
    PlacementChanged.Raise();
}

void ScoreManager::AddScore(int addScore)
{
    m_score += addScore;
    ScoreChanged.Raise(m_score);
}

void ScoreManager::SetScore(int newScore)
{
    if (newScore == m_score) return;
    m_score = newScore;
    ScoreChanged.Raise(newScore);
}

// Both tests are strict, so a tie writes nothing. With a best of 100 and a session best of 40, a
// score of 70 changes only the session record.
void ScoreManager::UpdateScores()
{
    if (m_score > m_bestScore)
    {
        m_bestScore = m_score;
        engine::Preferences::Shared().SetInt(BEST_SCORE + m_scorePlacement, m_bestScore);
    }
    if (m_score > m_bestSessionScore)
    {
        m_bestSessionScore = m_score;
        m_sessionScoreSave[m_scorePlacement] = m_score;
    }
    m_score = 0;
}

int ScoreManager::GetBestScore(const std::string& placement) const
{
    if (placement.empty() || placement == m_scorePlacement) return m_bestScore;
    return engine::Preferences::Shared().GetInt(BEST_SCORE + placement, 0);
}
} // namespace VLGameplay
