/*
 * Passes balances from the bank's event to the inherited counter, which calls back into Show to
 * write the number between prefix and suffix.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/loop/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "progression/CountingWidget.h"

namespace VLGameplay
{
// Shows the bank balance, counting towards each new balance.
class CoinWidget : public CountingWidget
{
public:
    static void RegisterType();

    void OnStart() override;
    void OnDestroy() override;

    void HandleMoneyEarned(int64_t newAmmount) { SetValue(newAmmount, true); }

    engine::Ref<engine::Text> m_currentMoney;
    std::string m_currencyPrefix;
    std::string m_currencySuffix;

private:
    void Show() override;

    // Set in OnStart and handed back in OnDestroy to end the subscription.
    engine::Event<int64_t>::Token m_moneyToken = 0;
};
} // namespace VLGameplay
