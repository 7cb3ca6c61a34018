#pragma once
#include "analytics/BaseSchema.h"

#include <string>

namespace VLAnalytics
{
// "game_item": an item gained or used, how many and in which context.
class GameItemSchema : public BaseSchema
{
public:
    GameItemSchema(const std::string& itemID, int quantity, const std::string& context);
};
} // namespace VLAnalytics
