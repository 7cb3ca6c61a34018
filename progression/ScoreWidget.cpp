/*
 * Writes the score and both records into text elements, following ScoreManager's events while the
 * widget lives. SetUp fills the texts at start, on later enables and when the placement changes,
 * and only a GAME widget listens to ScoreChanged. A GAMEOVER widget takes its own path: it
 * compares the final score with the records, switches the record objects and then has ScoreManager
 * close the score.
 */
#include "progression/ScoreWidget.h"

#include "audio/AudioManager.h"
#include "engine/content/ComponentRegistry.h"
#include "progression/ScoreManager.h"
#include "util/Services.h"

namespace VLGameplay
{
void ScoreWidget::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<ScoreWidget>("VLGameplay.ScoreWidget")
        .Field("m_where", &ScoreWidget::m_where)
        .Field("m_score", &ScoreWidget::m_score)
        .Field("m_bestScore", &ScoreWidget::m_bestScore)
        .Field("m_sessionBestScore", &ScoreWidget::m_sessionBestScore)
        .Field("m_suffix", &ScoreWidget::m_suffix)
        .Field("m_bestTag", &ScoreWidget::m_bestTag)
        .Field("m_dailyBestTag", &ScoreWidget::m_dailyBestTag)
        .Field("m_toDisableOnBest", &ScoreWidget::m_toDisableOnBest)
        .Field("m_toDisableOnSessionBest", &ScoreWidget::m_toDisableOnSessionBest);
}

void ScoreWidget::OnStart()
{
    if (m_where == TYPE::GAME) m_scoreToken = ScoreManager::ScoreChanged.Subscribe([this](int s) { SetScore(s); });
    m_placementToken = ScoreManager::PlacementChanged.Subscribe([this] { SetUp(); });
    SetUp();
    m_started = true;
}

// An enable before OnStart is ignored because OnStart does the set-up itself. Running it twice on
// a game-over screen would make the second pass read a score that the first had already reset to
// 0.
void ScoreWidget::OnEnable()
{
    if (m_started) SetUp();
}

void ScoreWidget::OnDestroy()
{
    ScoreManager::ScoreChanged.Unsubscribe(m_scoreToken);
    ScoreManager::PlacementChanged.Unsubscribe(m_placementToken);
    BaseBehaviour::OnDestroy();
}

void ScoreWidget::SetUp()
{
    if (m_where == TYPE::GAMEOVER)
    {
        SetUpGameOver();
        return;
    }
    ScoreManager* scores = ScoreManager::Instance();
    if (!scores) return;
    SetScore(0);
    SetBestScore(scores->BestScore());
    SetSessionScore(scores->BestSessionScore());
}

// The comparisons use the records as they stood before this game. With a best of 100 and a session
// best of 90, a score of 120 shows only m_bestTag, 95 shows only m_dailyBestTag, and a tie at 100
// counts as a session best but not as a record.
void ScoreWidget::SetUpGameOver()
{
    ScoreManager* scores = ScoreManager::Instance();
    if (!scores) return;
    const int s = scores->Score(), b = scores->BestScore(), r = scores->BestSessionScore();
    if (m_bestTag)
    {
        m_bestTag->SetActive(s > b);
        if (s > b)
            if (const VLAudio::AudioSoundList* sounds = Services::Sounds())
                Services::PlaySound(sounds->NewRecord, VLAudio::AudioManager::CHANNEL_SFX, 1.0f);
    }
    if (m_dailyBestTag) m_dailyBestTag->SetActive(r < s && s <= b);
    for (auto& o : m_toDisableOnBest)
        if (o) o->SetActive(s <= b);
    for (auto& o : m_toDisableOnSessionBest)
        if (o) o->SetActive(s <= r);
    SetScore(s);
    SetBestScore(b);
    SetSessionScore(r);
    // Must stay last: it raises the records to this score and zeroes it, after which no comparison
    // above could find a new best.
    scores->UpdateScores();
}

void ScoreWidget::Write(const engine::Ref<engine::Text>& text, int value) const
{
    if (text) text->SetText(std::to_string(value) + m_suffix);
}

void ScoreWidget::SetScore(int score) { Write(m_score, score); }
void ScoreWidget::SetBestScore(int score) { Write(m_bestScore, score); }
void ScoreWidget::SetSessionScore(int score) { Write(m_sessionBestScore, score); }
} // namespace VLGameplay
