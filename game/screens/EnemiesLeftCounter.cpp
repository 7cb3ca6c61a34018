#include "game/screens/EnemiesLeftCounter.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/loop/App.h"
#include "game/flow/Level.h"

void EnemiesLeftCounter::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<EnemiesLeftCounter>("EnemiesLeftCounter")
        .Field("m_label", &EnemiesLeftCounter::m_label);
}

std::string EnemiesLeftCounter::Caption(size_t standing)
{
    return "Enemies left: " + std::to_string(standing);
}

void EnemiesLeftCounter::OnLateUpdate()
{
    engine::Text* label = m_label.Get();
    if (!label) return;
    // The level being played, looked for again once it is gone; between levels there is none
    // and the count stays as it was.
    if (!m_level) m_level.Reset(engine::App::Current().FindObjectOfType<Level>());
    const Level* level = m_level.Get();
    if (!level) return;
    const long long standing = (long long)level->StandingNPCCount();
    if (standing == m_shown) return;
    m_shown = standing;
    label->SetText(Caption(size_t(standing)));
}
