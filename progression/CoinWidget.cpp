#include "progression/CoinWidget.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "progression/SimpleBank.h"

namespace VLGameplay
{
int64_t CountingStep(int64_t shown, int64_t target, int64_t divisor)
{
    // The gap in unsigned arithmetic: a count between far-apart extremes must not overflow.
    const bool up = target > shown;
    const uint64_t gap = up ? uint64_t(target) - uint64_t(shown) : uint64_t(shown) - uint64_t(target);
    uint64_t step = gap / uint64_t(divisor);
    if (step == 0) step = 1;
    return up ? int64_t(uint64_t(shown) + step) : int64_t(uint64_t(shown) - step);
}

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
    m_value = m_followValue = bank ? bank->Money() : 0;
    Show();
    m_valueInterpSpeed = std::max(m_valueInterpSpeed, 1);
    StartRoutine(Count());
}

void CoinWidget::OnDestroy()
{
    SimpleBank::MoneyValueChanged.Unsubscribe(m_moneyToken);
    BaseBehaviour::OnDestroy();
}

void CoinWidget::SetValue(int64_t newValue, bool animate)
{
    if (animate)
    {
        // A change during a count starts again from the value that was to be shown.
        if (newValue != m_value) m_followValue = m_value;
        m_value = newValue;
    }
    else
        m_followValue = m_value = newValue;
    Show();
}

engine::Routine CoinWidget::Count()
{
    for (;;)
    {
        if (m_followValue != m_value)
        {
            m_followValue = CountingStep(m_followValue, m_value, m_valueInterpSpeed);
            Show();
        }
        co_await engine::WaitSeconds{m_valueDelay};
    }
}

void CoinWidget::Show()
{
    if (m_currentMoney) m_currentMoney->SetText(m_currencyPrefix + std::to_string(m_followValue) + m_currencySuffix);
}
} // namespace VLGameplay
