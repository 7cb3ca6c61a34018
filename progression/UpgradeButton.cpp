/*
 * Sells one upgrade for coins and keeps its button, texts and animation in step with the balance.
 * SimpleBank's money event leads to UpdateUI, which reads level and price from UpgradeManager and
 * stores the price in m_upgradeCost. CoinPurchase later charges that stored price, so a refresh
 * has to come before a sale. Counters in the save store, kept per upgrade, record earlier
 * purchases and affordable appearances and decide when the hint arrow shows. An upgrade that
 * UpgradeManager does not know makes the main steps return early.
 */
#include "progression/UpgradeButton.h"

#include "audio/AudioManager.h"
#include "core/save/BucketGameplaySubmodule.h"
#include "core/save/SaveDataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "progression/SimpleBank.h"
#include "progression/UpgradeManager.h"
#include "util/NumberFormat.h"
#include "util/RoutineUtils.h"
#include "util/Services.h"

namespace VLGameplay
{
namespace
{
using Keys = VLCore::BucketGameplaySubmodule;

// Only std::logic_error and the types derived from it, such as std::out_of_range, count as damage.
// Any other exception passes on to the caller.
int ReadCounter(const char* key, const std::string& upgrade, int defaultValue)
{
    VLCore::SaveDataManager* store = Services::Store();
    if (!store) return defaultValue;
    try
    {
        return store->GetInt(key, upgrade, defaultValue);
    }
    catch (const std::logic_error&)
    {
        return defaultValue; // a damaged counter counts as never set
    }
}

// Without a store the value is dropped. With one it is set but not committed here.
void WriteCounter(const char* key, const std::string& upgrade, int value)
{
    if (VLCore::SaveDataManager* store = Services::Store()) store->SetInt(key, upgrade, value);
}
} // namespace

void UpgradeButton::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<UpgradeButton>("VLGameplay.UpgradeButton")
        .Field("m_levelString", &UpgradeButton::m_levelString)
        .Field("m_level", &UpgradeButton::m_level)
        .Field("m_cost", &UpgradeButton::m_cost)
        .Field("m_name", &UpgradeButton::m_name)
        .Field("m_button", &UpgradeButton::m_button)
        .Field("m_type", &UpgradeButton::m_type)
        .Field("m_value", &UpgradeButton::m_value)
        .Field("m_FTUEUpgradeArrow", &UpgradeButton::m_FTUEUpgradeArrow)
        .Field("m_uiAnimator", &UpgradeButton::m_uiAnimator)
        .Field("m_onPressVFX", &UpgradeButton::m_onPressVFX)
        .Field("m_costValueFormat", &UpgradeButton::m_costValueFormat)
        .Action("OnPressed", &UpgradeButton::OnPressed)
        .Action("OnReEnable", &UpgradeButton::OnReEnable)
        .Action("PlayPressAnim", &UpgradeButton::PlayPressAnim)
        .Action("SetToDefaultState", &UpgradeButton::SetToDefaultState);
}

// Guards every use of UpgradeManager::Instance() in this class, which is dereferenced only after
// this has returned true. A new method that uses the manager needs the same check.
bool UpgradeButton::Known() const
{
    UpgradeManager* upgrades = UpgradeManager::Instance();
    return upgrades && upgrades->IsRegistered(m_type);
}

// With no bank the balance counts as 0, so an upgrade with a price above 0 shows as unaffordable.
int64_t UpgradeButton::Balance() const
{
    SimpleBank* bank = SimpleBank::Instance();
    return bank ? bank->Money() : 0;
}

void UpgradeButton::SetInteractable(bool value)
{
    if (m_button) m_button->SetInteractable(value);
}

void UpgradeButton::OnCreate()
{
    // The handler captures this, so OnDestroy has to unsubscribe it. It is registered even for an
    // unknown upgrade, where UpdateUI returns at once.
    m_moneyToken = SimpleBank::MoneyValueChanged.Subscribe([this](int64_t) { UpdateUI(); });
    if (!Known())
    {
        // A button for an upgrade nobody registered sells nothing.
        engine::Log::Error("UpgradeButton: no upgrade is registered as \"" + m_type + "\"");
        SetInteractable(false);
        return;
    }
    if (m_name) m_name->SetText(UpgradeManager::Instance()->GetName(m_type));
}

void UpgradeButton::OnStart()
{
    if (!Known()) return;
    SetOrder();
    // The appearance counts when the player can pay the upgrade's current price (computed here,
    // not the price of an earlier refresh, which is 0 before the first one).
    if (Balance() >= UpgradeManager::Instance()->GetCost(m_type, -1))
        WriteCounter(Keys::KEY_UPGRADE_AFFORD_COST, m_type, ReadCounter(Keys::KEY_UPGRADE_AFFORD_COST, m_type, 0) + 1);
    // Follows the counter update because the hint reads that counter. With a threshold of 3, the
    // third affordable appearance since the last purchase already shows the arrow.
    UpdateUI();
}

void UpgradeButton::OnDestroy()
{
    SimpleBank::MoneyValueChanged.Unsubscribe(m_moneyToken);
    BaseBehaviour::OnDestroy();
}

void UpgradeButton::UpdateUI()
{
    if (!Known()) return;
    UpgradeManager& upgrades = *UpgradeManager::Instance();
    const int level = upgrades.GetLevel(m_type);
    // Kept for CoinPurchase and SetToDefaultState, so the price charged is the one last displayed.
    m_upgradeCost = upgrades.GetCost(m_type, level);
    const std::string format = m_costValueFormat.empty() ? "#,##0" : m_costValueFormat;
    if (m_cost) m_cost->SetText(upgrades.GetCostFormatted(m_type, level, format));
    if (m_value) m_value->SetText(upgrades.GetValueFormatted(m_type, level));
    // Levels count from 0 inside and from 1 on screen: level 4 is shown as 5.
    if (m_level) m_level->SetText(NumberFormat::Compose(m_levelString, std::to_string(level + 1)));
    const bool capped = upgrades.IsAtLevelCap(m_type);
    const bool affordable = Balance() >= m_upgradeCost;
    if (m_FTUEUpgradeArrow)
    {
        const int threshold = upgrades.GetAttemptsWhilstAvailableBeforeUpgradeHint(m_type);
        const bool purchased = ReadCounter(Keys::KEY_UPGRADE_PURCHASED, m_type, 0) == 1;
        // Until the first purchase the hint needs no count. After it, the number of affordable
        // appearances must reach the threshold, and a threshold of -1 turns the later hints off.
        const bool hint = !purchased ||
                          (threshold != -1 && ReadCounter(Keys::KEY_UPGRADE_AFFORD_COST, m_type, 0) >= threshold);
        m_FTUEUpgradeArrow->SetActive(!capped && affordable && hint);
    }
    // The cap is tested first, so a maxed upgrade stays disabled however many coins the player
    // has.
    if (capped) SetMaxLevelVisual();
    else
    {
        SetInteractable(affordable);
        Play(affordable ? "Default" : "Disabled");
    }
}

void UpgradeButton::CoinPurchase()
{
    if (!Known()) return;
    SimpleBank* bank = SimpleBank::Instance();
    // Purchase stands last in the condition because it takes the coins: at the level cap,
    // evaluation stops before anything is charged.
    if (IsAtLevelCap() || !bank || !bank->Purchase(m_upgradeCost))
    {
        SetInteractable(false);
        return;
    }
    if (const VLAudio::AudioSoundList* sounds = Services::Sounds())
        Services::PlayOneShot(sounds->UpgradeButton, 1.0f, VLAudio::AudioManager::CHANNEL_SFX, 1.0f);
    // The count of affordable appearances starts again with each purchase, so a later hint has to
    // build up from 0.
    WriteCounter(Keys::KEY_UPGRADE_AFFORD_COST, m_type, 0);
    SpawnPressVFX();
    UpgradeManager::Instance()->Upgrade(m_type, false);
    WriteCounter(Keys::KEY_UPGRADE_UNAFFORD_COST, m_type, 0);
    if (ReadCounter(Keys::KEY_UPGRADE_PURCHASED, m_type, 0) != 1) WriteCounter(Keys::KEY_UPGRADE_PURCHASED, m_type, 1);
    // The money event in Purchase was raised before the level rose. This refresh picks up the new
    // level and price, which SetToDefaultState then uses: with 100 coins, a price of 60 and a next
    // price of 80, the 40 left play "Disabled".
    UpdateUI();
    if (HasAnimations())
    {
        if (IsAtLevelCap()) SetMaxLevelVisual();
        else SetToDefaultState();
    }
    // The coins paid and the level bought are in the same bucket and reach the disk in this one
    // commit: a process killed at any moment keeps both or neither.
    Services::Commit();
}

// Without an animator nothing plays and onFinished is not called, so no needed work should depend
// on that callback.
void UpgradeButton::Play(const char* state, VLCore::UI::UIAnimator::Callback onFinished)
{
    // From the start, without asking whether it already plays, and without a cross-fade.
    if (VLCore::UI::UIAnimator* animator = m_uiAnimator.Get()) animator->PlayAnimation(state, std::move(onFinished), 0, false, 0);
}

void UpgradeButton::PlayPressAnim()
{
    if (!HasAnimations()) return;
    // The animation may outlast the button. The callback holds a Ref it can test instead of a bare
    // this pointer.
    engine::Ref<UpgradeButton> self(this);
    Play("Press", [self] {
        if (self) self->SetToDefaultState();
    });
}

// Chooses the animation only; whether the button can be pressed is set in UpdateUI.
void UpgradeButton::SetToDefaultState() { Play(Balance() < m_upgradeCost ? "Disabled" : "Default"); }

void UpgradeButton::SetMaxLevelVisual()
{
    SetInteractable(false);
    Play("Max");
}

// Gives false for an unknown upgrade too, so false alone does not mean that a level can be bought.
// CoinPurchase checks Known() first for this reason.
bool UpgradeButton::IsAtLevelCap() const { return Known() && UpgradeManager::Instance()->IsAtLevelCap(m_type); }

// The effect is placed under the button's transform and destroyed after VFX_PRESS_SPAWN_TIME, so
// repeated purchases do not pile up objects. The delayed step tests its Ref because the effect may
// already be gone by then.
void UpgradeButton::SpawnPressVFX()
{
    if (m_onPressVFX.empty()) return;
    engine::SceneObject* effect = engine::ContentLoader::Instantiate(m_onPressVFX, &GetTransform());
    if (!effect) return;
    effect->SetActive(true);
    engine::Ref<engine::SceneObject> ref(effect);
    StartRoutine(RoutineUtils::Delay(VFX_PRESS_SPAWN_TIME, [ref] {
        if (ref) engine::App::Current().Destroy(*ref.Get());
    }));
}

// Relies on OnStart having checked Known(). A negative order leaves the button at its authored
// place among its siblings.
void UpgradeButton::SetOrder()
{
    const int order = UpgradeManager::Instance()->GetOrder(m_type);
    if (order >= 0) GetTransform().SetSiblingIndex(order);
}
} // namespace VLGameplay
