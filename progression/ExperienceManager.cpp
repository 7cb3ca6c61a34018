/*
 * Passes points to the object's Experience component and tells the rest of the game what changed
 * through two static events. Init must find that component first; until it has, GiveXP does
 * nothing and the getters answer 0. With m_saveBetweenBoots set, Init starts Experience from the
 * stored level and points, and GiveXP writes them back.
 */
#include "progression/ExperienceManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/device/Log.h"
#include "engine/prefs/Preferences.h"

namespace VLGameplay
{
void ExperienceManager::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<ExperienceManager>("VLGameplay.ExperienceManager")
        .Field("m_saveBetweenBoots", &ExperienceManager::m_saveBetweenBoots)
        .Action("GiveXP", &ExperienceManager::GiveXP);
}

void ExperienceManager::Init()
{
    m_xp.Reset(GetComponent<Experience>());
    if (!m_xp)
    {
        engine::Log::Warning("ExperienceManager: no Experience on its object; points are not counted");
        return;
    }
    if (m_saveBetweenBoots)
    {
        // A stored value of another kind reads as 0; one outside the table is clamped by Init.
        const auto& prefs = engine::Preferences::Shared();
        m_xp->Init(prefs.GetInt(CURRENT_LEVEL, 0), prefs.GetInt(CURRENT_XP, 0));
    }
}

void ExperienceManager::GiveXP(int xp)
{
    if (!m_xp) return;
    if (m_xp->GiveXP(xp))
    {
        // LevelUp is raised before XPChanged, so a listener to both handles the new level first
        // and the progress after it.
        SendLevelUpEvent(m_xp->Level(), m_xp->GetReward(m_xp->Level()));
        if (m_saveBetweenBoots) engine::Preferences::Shared().SetInt(CURRENT_LEVEL, m_xp->Level());
    }
    SendXPChangedEvent(m_xp->CurrentXPNormalized());
    // Points are written on every call, but the level only when GiveXP above returned true.
    if (m_saveBetweenBoots) engine::Preferences::Shared().SetInt(CURRENT_XP, m_xp->CurrentXP());
}

int ExperienceManager::Level() const { return m_xp ? m_xp->Level() : 0; }
int ExperienceManager::CurrentXP() const { return m_xp ? m_xp->CurrentXP() : 0; }
float ExperienceManager::CurrentXPNormalized() const { return m_xp ? m_xp->CurrentXPNormalized() : 0.0f; }
int ExperienceManager::MaxLevel() const { return m_xp ? m_xp->MaxLevel() : 0; }
} // namespace VLGameplay
