/*
 * Writes the item name in every case, but the context and value only when they are given.
 */
#include "analytics/ProgressionSchema.h"

namespace VLAnalytics
{
ProgressionSchema::ProgressionSchema(const std::string& itemName, const std::optional<std::string>& context,
                                     std::optional<int> value)
    : BaseSchema("progression")
{
    using namespace AnalyticParameterTypes;
    SetDictValue<AppActionType>(itemName);
    if (context) SetDictValue<AppActionContext>(*context);
    // Tests presence, not the number: a value of 0 is still written.
    if (value) SetDictValue<AppActionValue>(int32_t(*value));
}
} // namespace VLAnalytics
