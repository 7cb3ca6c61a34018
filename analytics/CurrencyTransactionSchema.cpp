/*
 * Builds the whole record in its constructor. The currency kind and code are folded into one type
 * text, and the amount, new balance and description are stored beside it.
 */
#include "analytics/CurrencyTransactionSchema.h"

namespace VLAnalytics
{
CurrencyTransactionSchema::CurrencyTransactionSchema(CurrencyType currencyType, const std::string& currencyCode,
                                                     int64_t currencyValue, int64_t newBalance,
                                                     const std::string& description)
    : BaseSchema("currency_transaction")
{
    using namespace AnalyticParameterTypes;
    std::string type = "hard_currency"; // a hard currency has one kind: its code is not used
    // SOFT with the code "gems" gives "soft_currency_gems"; an empty code gives plain
    // "soft_currency", with no trailing underscore.
    if (currencyType == CurrencyType::SOFT) type = currencyCode.empty() ? "soft_currency" : "soft_currency_" + currencyCode;
    SetDictValue<GameCurrencyType>(type);
    SetDictValue<GameCurrencyAdjustment>(currencyValue);
    SetDictValue<GameCurrencyBalance>(newBalance);
    SetDictValue<GameCurrencyContext>(description);
}
} // namespace VLAnalytics
