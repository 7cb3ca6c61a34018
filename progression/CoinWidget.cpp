/*
 * Subscribes to the bank's balance event, shows the first balance at once and lets later ones
 * count up or down, each step coming back through Show.
 */
#include "progression/CoinWidget.h"

#include "engine/content/ComponentRegistry.h"
#include "progression/SimpleBank.h"

namespace VLGameplay
{
void CoinWidget::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<CoinWidget>("VLGameplay.CoinWidget")
        .Field("m_currentMoney", &CoinWidget::m_currentMoney)
        .Field("m_currencyPrefix", &CoinWidget::m_currencyPrefix)
        .Field("m_currencySuffix", &CoinWidget::m_currencySuffix)
        .Field("m_valueInterpSpeed", &CoinWidget::m_valueInterpSpeed)
        .Field("m_valueDelay", &CoinWidget::m_valueDelay);
}

void CoinWidget::OnStart()
{
    m_moneyToken = SimpleBank::MoneyValueChanged.Subscribe([this](int64_t n) { HandleMoneyEarned(n); });
    SimpleBank* bank = SimpleBank::Instance();
    // Without animation the widget opens on the stored balance instead of counting up from 0; with
    // no bank it shows 0.
    SetValue(bank ? bank->Money() : 0, false);
    StartCounting();
}

void CoinWidget::OnDestroy()
{
    // The handler captures this, so it has to go before the widget does.
    SimpleBank::MoneyValueChanged.Unsubscribe(m_moneyToken);
    BaseBehaviour::OnDestroy();
}

void CoinWidget::Show()
{
    if (m_currentMoney) m_currentMoney->SetText(m_currencyPrefix + std::to_string(ShownValue()) + m_currencySuffix);
}
} // namespace VLGameplay
