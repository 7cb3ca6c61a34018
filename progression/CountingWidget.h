#pragma once
#include <cstdint>

#include "core/BaseBehaviour.h"
#include "engine/loop/Routine.h"

namespace VLGameplay
{
// A whole number on the screen that counts towards each new value: a 1/m_valueInterpSpeed share
// of the gap per step (the last units one by one), one step every m_valueDelay seconds. The
// widgets built on it say where the number comes from and how it is written.
class CountingWidget : public VLCore::BaseBehaviour
{
public:
    // Animated, the count goes on from the value that was to be shown; otherwise it jumps.
    void SetValue(int64_t newValue, bool animate);
    int64_t ShownValue() const { return m_followValue; }
    int64_t TargetValue() const { return m_value; }

    int m_valueInterpSpeed = 4;
    float m_valueDelay = 0.03f;

protected:
    // Writes the shown value where the player sees it.
    virtual void Show() = 0;
    void StartCounting() { StartRoutine(Count()); }

private:
    engine::Routine Count();

    int64_t m_value = 0;
    int64_t m_followValue = 0;
};
} // namespace VLGameplay
