/*
 * Pays a level's authored rewards at most once, after a delay or sooner on a pause or quit.
 * OnStart shows the totals, hooks both events and starts the timer; whichever comes first reaches
 * Pay, and m_paid turns the others away. Pay runs the bound actions, commits, then notifies
 * listeners and starts the celebration.
 */
#include "progression/RewardPayout.h"

#include "audio/AudioManager.h"
#include "core/CoreEvents.h"
#include "engine/anim/Curve.h"
#include "engine/device/Log.h"
#include "progression/ExperienceManager.h"
#include "progression/SimpleBank.h"
#include "util/NumberFormat.h"
#include "util/RoutineUtils.h"
#include "util/Services.h"

namespace VLGameplay
{
void RewardPayout::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<RewardPayout>("VLGameplay.RewardPayout")
        .Field("m_rewards", &RewardPayout::m_rewards)
        .Field("m_onPaid", &RewardPayout::m_onPaid)
        .Field("m_delay", &RewardPayout::m_delay)
        .Field("m_earnedCoins", &RewardPayout::m_earnedCoins)
        .Field("m_earnedXP", &RewardPayout::m_earnedXP)
        .Field("m_earnedCoinsFormat", &RewardPayout::m_earnedCoinsFormat)
        .Field("m_earnedXPFormat", &RewardPayout::m_earnedXPFormat)
        .Field("m_celebration", &RewardPayout::m_celebration)
        .Action("Pay", &RewardPayout::Pay)
        .Action("AddMoney", &RewardPayout::AddMoney)
        .Action("GiveXP", &RewardPayout::GiveXP)
        .Action("PlayCoinSound", &RewardPayout::PlayCoinSound);
}

// Adds up the arguments bound to one action, so the displayed total comes from the same list that
// Pay invokes. Two AddMoney bindings of 50 and 25 give 75. Other actions and arguments that are
// not integers add nothing, and no match gives 0.
int64_t RewardPayout::Sum(const std::string& action) const
{
    int64_t total = 0;
    for (const auto& binding : m_rewards.Bindings())
        if (binding.action == action && binding.argument.is_number_integer()) total += binding.argument.get<int64_t>();
    return total;
}

void RewardPayout::OnStart()
{
    if (m_earnedCoins) m_earnedCoins->SetText(NumberFormat::Compose(m_earnedCoinsFormat, NumberFormat::Grouped(BoundCoins())));
    if (m_earnedXP) m_earnedXP->SetText(NumberFormat::Compose(m_earnedXPFormat, NumberFormat::Grouped(BoundXP())));
    if (m_celebration) m_celebration->SetActive(false);
    // Before the store is written at a pause or quit, so nothing earned is left out of it.
    m_pauseToken = VLCore::CoreEvents::HighPriorityPause.Subscribe([this](bool paused) {
        if (paused) Pay();
    });
    m_quitToken = VLCore::CoreEvents::HighPriorityQuit.Subscribe([this] { Pay(); });
    StartRoutine(PayLater());
}

void RewardPayout::OnDestroy()
{
    // Both handlers capture this component, so they must not outlive it.
    VLCore::CoreEvents::HighPriorityPause.Unsubscribe(m_pauseToken);
    VLCore::CoreEvents::HighPriorityQuit.Unsubscribe(m_quitToken);
    BaseBehaviour::OnDestroy();
}

engine::Routine RewardPayout::PayLater()
{
    co_await engine::WaitSeconds{m_delay};
    // Does nothing if a pause has already paid during the wait.
    Pay();
}

void RewardPayout::Pay()
{
    if (m_paid) return;
    // Set before the rewards run, so a binding that leads back into Pay cannot pay twice.
    m_paid = true;
    m_rewards.Invoke();
    // Committed at once: a won level's coins and points survive the process dying right after.
    Services::Commit();
    // Listeners run after the commit, so whatever they start finds the rewards already applied and
    // committed.
    m_onPaid.Invoke();
    // Only the show depends on being active; by now the payment is complete.
    if (m_celebration && IsActiveAndEnabled()) StartRoutine(Celebrate());
}

engine::Routine RewardPayout::Celebrate()
{
    engine::SceneObject* burst = m_celebration.Get();
    if (!burst) co_return;
    burst->SetActive(true);
    // A quick overshoot and settle, then gone again.
    engine::Curve pop({engine::Keyframe(0.0f, 0.0f), engine::Keyframe(0.6f, 1.15f), engine::Keyframe(1.0f, 1.0f)});
    co_await RoutineUtils::ScaleTo(*burst, engine::Vector3(0.2f), engine::Vector3(1.0f), 0.35f, pop, nullptr, false);
    co_await engine::WaitSeconds{0.9f};
    // Read again from the reference, because the object may have been destroyed during the waits.
    if (m_celebration) m_celebration->SetActive(false);
}

void RewardPayout::AddMoney(int64_t money)
{
    if (SimpleBank* bank = SimpleBank::Instance()) bank->AddMoney(money);
}

void RewardPayout::GiveXP(int xp)
{
    if (ExperienceManager* experience = ExperienceManager::Instance()) experience->GiveXP(xp);
}

void RewardPayout::PlayCoinSound()
{
    // Without a sound list the payout is simply silent.
    if (const VLAudio::AudioSoundList* sounds = Services::Sounds())
        Services::PlaySound(sounds->PrizeBoxCoins, VLAudio::AudioManager::CHANNEL_SFX, 1.0f);
}
} // namespace VLGameplay
