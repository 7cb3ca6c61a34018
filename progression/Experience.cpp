/*
 * Tracks level and points against a table that is loaded on first use. Init caches the row count
 * and the current and previous targets, which GiveXP then moves up one row at a time, so a table
 * passed to SetTable needs an Init after it.
 */
#include "progression/Experience.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/device/Log.h"

namespace VLGameplay
{
void Experience::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<Experience>("VLGameplay.Experience")
        .Field("m_xpData", &Experience::m_xpData)
        .Field("m_accumulativeXP", &Experience::m_accumulativeXP);
}

void Experience::OnCreate()
{
    // An Init made before creation keeps its level and points.
    if (!m_initialized) Init(0, 0);
}

const ExpData* Experience::Table()
{
    if (!m_table && !m_xpData.empty())
    {
        try
        {
            m_table = ExpData::Load(m_xpData);
        }
        catch (const std::exception& e)
        {
            engine::Log::Error(std::string("experience table: ") + e.what());
            // The empty table stands in for the failed one, so the load is not retried and the
            // error is logged once.
            m_table = std::make_shared<ExpData>();
        }
    }
    return m_table.get();
}

int Experience::TargetOf(int row)
{
    const ExpData* table = Table();
    if (!table || row < 0 || row >= int(table->levelData.size())) return 0;
    return table->levelData[size_t(row)].nextLevelXP;
}

void Experience::Init(int level, int currentXP)
{
    const ExpData* table = Table();
    m_maxLevel = table ? int(table->levelData.size()) : 0;
    // The inner max keeps the upper bound at 0 for an empty table, since std::clamp needs bounds
    // in order.
    const int clamped = std::clamp(level, 0, std::max(m_maxLevel - 1, 0));
    if (clamped != level) engine::Log::Warning("experience level " + std::to_string(level) + " is outside the table; using " + std::to_string(clamped));
    m_level = clamped;
    m_currentXP = std::max(currentXP, 0);
    m_currentXPTarget = TargetOf(m_level);
    m_lastXPTarget = m_level > 0 ? TargetOf(m_level - 1) : 0;
    m_initialized = true;
}

bool Experience::GiveXP(int xp)
{
    if (m_level >= m_maxLevel) return false;
    m_currentXP += xp;
    if (m_currentXP < m_currentXPTarget) return false;
    // The top row has no level above it: the points keep counting, nothing more is reported.
    if (m_level >= m_maxLevel - 1) return false;
    // With a target of 100, going from 90 to 120 points leaves 20 here; accumulative points stay
    // at 120.
    if (!m_accumulativeXP) m_currentXP -= m_currentXPTarget;
    m_level += 1;
    m_lastXPTarget = m_currentXPTarget;
    m_currentXPTarget = TargetOf(m_level);
    return true;
}

int Experience::GetReward(int) const
{
    // Reads the table without loading it, so the reward is 0 until Init has run.
    if (!m_table || m_level < 0 || m_level >= int(m_table->levelData.size())) return 0;
    return m_table->levelData[size_t(m_level)].reward;
}

float Experience::CurrentXPNormalized() const
{
    // Accumulative targets of 100 and 250 with 175 points give 75 / 150 = 0.5.
    const float span = m_accumulativeXP ? float(m_currentXPTarget - m_lastXPTarget) : float(m_currentXPTarget);
    const float into = m_accumulativeXP ? float(m_currentXP - m_lastXPTarget) : float(m_currentXP);
    // A table whose targets do not rise (or an empty one) has no span to divide by.
    if (span <= 0.0f) return m_maxLevel > 0 ? 1.0f : 0.0f;
    return into / span;
}
} // namespace VLGameplay
