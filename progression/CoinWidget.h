#pragma once
#include <cstdint>
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/loop/Event.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace VLGameplay
{
// Shows the bank balance, counting towards each new balance: a quarter of the gap per step
// (m_valueInterpSpeed), the last units one by one, every m_valueDelay seconds.
class CoinWidget : public VLCore::BaseBehaviour
{
public:
    static void RegisterType();

    void OnStart() override;
    void OnDestroy() override;

    void SetValue(int64_t newValue, bool animate);
    void HandleMoneyEarned(int64_t newAmmount) { SetValue(newAmmount, true); }
    int64_t ShownValue() const { return m_followValue; }
    int64_t TargetValue() const { return m_value; }

    engine::Ref<engine::Text> m_currentMoney;
    std::string m_currencyPrefix;
    std::string m_currencySuffix;
    int m_valueInterpSpeed = 4;
    float m_valueDelay = 0.03f;

private:
    engine::Routine Count();
    void Show();

    int64_t m_value = 0;
    int64_t m_followValue = 0;
    engine::Event<int64_t>::Token m_moneyToken = 0;
};

// The shared counting step: a 1/divisor share of the gap, truncated, at least one unit.
int64_t CountingStep(int64_t shown, int64_t target, int64_t divisor);
} // namespace VLGameplay
