#include "progression/OfflineEarningsPopUp.h"

#include <cmath>
#include <limits>

#include "engine/content/ComponentRegistry.h"
#include "engine/device/Log.h"
#include "progression/SimpleBank.h"
#include "progression/UpgradeManager.h"
#include "util/NumberFormat.h"
#include "util/Services.h"

namespace VLGameplay
{
namespace
{
// The rate in whole coins, ties to even, held inside the 32-bit range (an absurd authored rate
// pays the most there is rather than an undefined amount).
int64_t WholeRate(float perMinute)
{
    if (!std::isfinite(perMinute) || perMinute <= 0.0f) return 0;
    const double rounded = std::nearbyint(double(perMinute));
    return rounded >= double(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max() : int64_t(rounded);
}
} // namespace

void OfflineEarningsPopUp::RegisterType()
{
    auto builder = engine::ComponentRegistry::Instance()
                       .Register<OfflineEarningsPopUp>("VLGameplay.OfflineEarningsPopUp")
                       .Field("m_amountUI", &OfflineEarningsPopUp::m_amountUI)
                       .Field("m_earnedAmountFormat", &OfflineEarningsPopUp::m_earnedAmountFormat)
                       .Field("m_symbol", &OfflineEarningsPopUp::m_symbol)
                       .Action("OnContinueButtonPressed", &OfflineEarningsPopUp::OnContinueButtonPressed);
    RegisterPopUpActions(builder);
}

OfflineEarningsPopUp* OfflineEarningsPopUp::Open(int time, float earningsPerMinute)
{
    OfflineEarningsPopUp* popup = ShowPopup<OfflineEarningsPopUp>(PATH);
    if (!popup)
    {
        engine::Log::Error("offline earnings: the pop-up could not be shown");
        return nullptr;
    }
    popup->Configure(time, earningsPerMinute);
    return popup;
}

void OfflineEarningsPopUp::OnCreate()
{
    PopUpBase::OnCreate();
    s_isShowing = true;
}

void OfflineEarningsPopUp::OnDestroy()
{
    s_isShowing = false;
    PopUpBase::OnDestroy();
}

void OfflineEarningsPopUp::Configure(int time, float earningsPerMinute)
{
    // Only whole minutes count; no more than two hours reach here.
    const int64_t amount = WholeRate(earningsPerMinute) * int64_t(std::max(time, 0) / 60);
    m_amount = amount > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(amount);
    if (m_amountUI) m_amountUI->SetText(m_symbol + NumberFormat::Format(int64_t(m_amount), m_earnedAmountFormat));
    s_isShowing = true;
}

void OfflineEarningsPopUp::OnContinueButtonPressed()
{
    // A second press while the pop-up closes must not pay twice.
    if (m_collected) return;
    m_collected = true;
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) upgrades->ResetOfflineTime();
    if (SimpleBank* bank = SimpleBank::Instance()) bank->AddMoney(m_amount);
    // The new stamp and the coins are committed together, so neither is paid twice.
    Services::Commit();
    Close();
    s_isShowing = false;
}
} // namespace VLGameplay
