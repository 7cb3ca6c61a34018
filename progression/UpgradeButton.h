#pragma once
#include <cstdint>
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/loop/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UIAnimator.h"

namespace VLGameplay
{
// The control that sells one upgrade for coins: shows its name, level, cost and value, looks
// disabled while the player cannot pay, shows a hint arrow, and buys one level when pressed.
// A purchase is committed whole: the coins paid and the level bought reach the disk together.
class UpgradeButton : public VLCore::BaseBehaviour
{
public:
    enum class CostType { MONEY = 0 };
    static constexpr float VFX_PRESS_SPAWN_TIME = 1.0f;

    static void RegisterType();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void UpdateUI();
    void OnPressed() { CoinPurchase(); }
    void CoinPurchase();
    void OnReEnable() { UpdateUI(); }
    // Plays "Press", then the default state once it has finished (with an animator).
    void PlayPressAnim();
    // "Disabled" while the balance is below the cost, else "Default".
    void SetToDefaultState();
    void SetMaxLevelVisual();
    bool HasAnimations() const { return bool(m_uiAnimator); }
    bool IsAtLevelCap() const;
    void SpawnPressVFX();
    void SetOrder();
    int64_t UpgradeCost() const { return m_upgradeCost; }

    std::string m_levelString = "Level {0}";
    engine::Ref<engine::Text> m_level;
    engine::Ref<engine::Text> m_cost;
    engine::Ref<engine::Text> m_name;
    engine::Ref<engine::Button> m_button;
    std::string m_type;
    engine::Ref<engine::Text> m_value;
    engine::Ref<engine::SceneObject> m_FTUEUpgradeArrow;
    engine::Ref<VLCore::UI::UIAnimator> m_uiAnimator;
    std::string m_onPressVFX; // resource path of the effect template
    std::string m_costValueFormat;
    CostType m_costType = CostType::MONEY;

private:
    bool Known() const;
    int64_t Balance() const;
    void SetInteractable(bool value);
    void Play(const char* state, VLCore::UI::UIAnimator::Callback onFinished = nullptr);

    int64_t m_upgradeCost = 0;
    engine::Event<int64_t>::Token m_moneyToken = 0;
};
} // namespace VLGameplay
