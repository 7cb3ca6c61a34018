/*
 * Fills the whole record in its constructor, with the quantity cast so that it is handed over as a
 * 32-bit integer.
 */
#include "analytics/GameItemSchema.h"

namespace VLAnalytics
{
GameItemSchema::GameItemSchema(const std::string& itemID, int quantity, const std::string& context)
    : BaseSchema("game_item")
{
    using namespace AnalyticParameterTypes;
    SetDictValue<GameItemType>(itemID);
    SetDictValue<GameItemValue>(int32_t(quantity));
    SetDictValue<GameItemContext>(context);
}
} // namespace VLAnalytics
