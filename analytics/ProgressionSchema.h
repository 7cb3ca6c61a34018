#pragma once
#include "analytics/BaseSchema.h"

#include <optional>
#include <string>

namespace VLAnalytics
{
// "progression": the player progressed with an item, with an optional context and value.
class ProgressionSchema : public BaseSchema
{
public:
    explicit ProgressionSchema(const std::string& itemName, const std::optional<std::string>& context = std::nullopt,
                               std::optional<int> value = std::nullopt);
};
} // namespace VLAnalytics
