#pragma once
#include "analytics/BaseSchema.h"

#include <cstdint>
#include <string>

namespace VLAnalytics
{
// "currency_transaction": a change of a currency balance.
class CurrencyTransactionSchema : public BaseSchema
{
public:
    enum class CurrencyType { SOFT = 0, HARD = 1 };
    CurrencyTransactionSchema(CurrencyType currencyType, const std::string& currencyCode, int64_t currencyValue,
                              int64_t newBalance, const std::string& description);
};
} // namespace VLAnalytics
