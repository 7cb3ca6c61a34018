#pragma once
#include <cstdint>

#include "core/BaseBehaviour.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/loop/Event.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace VLGameplay
{
// Pays a screen's authored rewards exactly once: m_delay seconds after it starts (so the
// counters on the screen are seen counting up), or sooner when a control calls Pay, or at the
// latest when the app pauses or quits. The rewards are bound actions (AddMoney, GiveXP, on this
// component or another) and the store is committed right after them, so a reward shown is a
// reward kept. The earned texts show what the bound rewards add up to.
class RewardPayout : public VLCore::BaseBehaviour
{
public:
    static void RegisterType();

    void OnStart() override;
    void OnDestroy() override;

    void Pay();
    bool Paid() const { return m_paid; }

    // Forwarders for bindings: the bank and the experience service are not in any template.
    void AddMoney(int64_t money);
    void GiveXP(int xp);
    void PlayCoinSound();

    // The coins and points the bound rewards pay.
    int64_t BoundCoins() const { return Sum("AddMoney"); }
    int64_t BoundXP() const { return Sum("GiveXP"); }

    engine::BoundActions m_rewards;
    // Run after the rewards: sounds and the celebration.
    engine::BoundActions m_onPaid;
    float m_delay = 0.5f;
    engine::Ref<engine::Text> m_earnedCoins;
    engine::Ref<engine::Text> m_earnedXP;
    std::string m_earnedCoinsFormat = "+{0}";
    std::string m_earnedXPFormat = "+{0} XP";
    engine::Ref<engine::SceneObject> m_celebration;

private:
    int64_t Sum(const std::string& action) const;
    engine::Routine PayLater();
    engine::Routine Celebrate();

    bool m_paid = false;
    engine::Event<bool>::Token m_pauseToken = 0;
    engine::Event<>::Token m_quitToken = 0;
};
} // namespace VLGameplay
