#pragma once
#include <cstdint>
#include <functional>

#include "core/SceneSingleton.h"
#include "engine/loop/Event.h"

namespace VLGameplay
{
// The soft-currency balance (coins), kept in the save store and reported to analytics on every
// change. It has no bounds: callers that must not overdraw use Purchase.
class SimpleBank : public VLCore::SceneSingleton<SimpleBank>
{
public:
    using LongDelegate = std::function<void(int64_t)>;
    using Token = engine::Event<int64_t>::Token;

    static void RegisterType();

    void Init() override;
    int64_t Money() const { return m_money; }
    void AddMoney(int64_t money);
    void OverrideMoney(int64_t money);
    // Takes cost when the balance covers it (a cost of the whole balance leaves 0).
    bool Purchase(int64_t cost);
    bool CanAfford(int64_t cost) const { return m_money >= cost; }

    static void SendMoneyValueChanged(int64_t newValue) { MoneyValueChanged.Raise(newValue); }
    static inline engine::Event<int64_t> MoneyValueChanged;

private:
    void Write() const;
    void Report(int64_t value, const char* description) const;

    int64_t m_money = 0;
};
} // namespace VLGameplay
