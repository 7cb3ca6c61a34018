#include "progression/CountingWidget.h"

namespace VLGameplay
{
namespace
{
// One counting step: a 1/divisor share of the gap, truncated, at least one unit.
int64_t CountingStep(int64_t shown, int64_t target, int64_t divisor)
{
    // The gap in unsigned arithmetic: a count between far-apart extremes must not overflow.
    const bool up = target > shown;
    const uint64_t gap = up ? uint64_t(target) - uint64_t(shown) : uint64_t(shown) - uint64_t(target);
    uint64_t step = gap / uint64_t(divisor);
    if (step == 0) step = 1;
    return up ? int64_t(uint64_t(shown) + step) : int64_t(uint64_t(shown) - step);
}
} // namespace

void CountingWidget::SetValue(int64_t newValue, bool animate)
{
    if (animate)
    {
        if (newValue != m_value) m_followValue = m_value;
        m_value = newValue;
    }
    else
        m_followValue = m_value = newValue;
    Show();
}

engine::Routine CountingWidget::Count()
{
    for (;;)
    {
        if (m_followValue != m_value)
        {
            // An authored divisor below 1 would divide by zero; it counts in one step instead.
            m_followValue = CountingStep(m_followValue, m_value, m_valueInterpSpeed >= 1 ? m_valueInterpSpeed : 1);
            Show();
        }
        co_await engine::WaitSeconds{m_valueDelay};
    }
}
} // namespace VLGameplay
