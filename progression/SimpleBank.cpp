/*
 * Holds the coin balance in memory and passes each change to the save store, to analytics and to
 * MoneyValueChanged listeners. Init loads the balance and announces it, so displays have a value
 * before the first transaction. In every change m_money is updated first, because Write, Report
 * and the event all take the new balance from it.
 */
#include "progression/SimpleBank.h"

#include "analytics/CurrencyTransactionSchema.h"
#include "core/save/BucketGameplaySubmodule.h"
#include "engine/content/ComponentRegistry.h"
#include "analytics/AnalyticsManager.h"
#include "core/ServiceSlot.h"
#include "core/save/SaveDataManager.h"
#include "util/Services.h"

namespace VLGameplay
{
namespace
{
constexpr const char* MONEY_KEY = VLCore::BucketGameplaySubmodule::KEY_SIMPLE_BANK_MONEY;
}

void SimpleBank::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<SimpleBank>("VLGameplay.SimpleBank")
        .Action("AddMoney", &SimpleBank::AddMoney)
        .Action("OverrideMoney", &SimpleBank::OverrideMoney);
}

void SimpleBank::Init()
{
    // A damaged or out-of-range stored balance reads as 0 (the store's long read), never as a
    // failure of the whole bucket.
    VLCore::SaveDataManager* store = Services::Store();
    m_money = store ? store->GetLong(MONEY_KEY, "", 0) : 0;
    SendMoneyValueChanged(m_money);
}

void SimpleBank::AddMoney(int64_t money)
{
    const int64_t newBalance = m_money + money;
    m_money = newBalance;
    Write();
    Report(money, "add_money");
    SendMoneyValueChanged(m_money);
}

// Analytics gets the new balance itself as the value, not the difference from the old one.
void SimpleBank::OverrideMoney(int64_t money)
{
    m_money = money;
    Report(money, "override");
    Write();
    SendMoneyValueChanged(m_money);
}

// A refusal leaves no trace: no write, report or event. With 100 coins, a cost of 30 reports -30
// with a balance of 70.
bool SimpleBank::Purchase(int64_t cost)
{
    if (m_money < cost) return false;
    m_money -= cost;
    Report(-cost, "purchase");
    Write();
    SendMoneyValueChanged(m_money);
    return true;
}

// Only hands the value to the store. Reaching the disk takes a commit, such as the one that ends
// UpgradeButton::CoinPurchase. Without a store the balance lives in memory alone.
void SimpleBank::Write() const
{
    if (VLCore::SaveDataManager* store = Services::Store()) store->SetLong(MONEY_KEY, "", m_money);
}

void SimpleBank::Report(int64_t value, const char* description) const
{
    auto* analytics = VLCore::ServiceSlot<VLAnalytics::AnalyticsManager>::Get();
    if (!analytics) return;
    VLAnalytics::CurrencyTransactionSchema schema(VLAnalytics::CurrencyTransactionSchema::CurrencyType::SOFT, "", value,
                                                  m_money, description);
    analytics->LogEvent(schema);
}
} // namespace VLGameplay
