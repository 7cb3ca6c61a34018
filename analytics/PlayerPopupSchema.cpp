/*
 * Stores the pop-up's type at construction and leaves the close type and value to later setter
 * calls, which write separate parameters of the same record.
 */
#include "analytics/PlayerPopupSchema.h"

namespace VLAnalytics
{
PlayerPopupSchema::PlayerPopupSchema(const std::string& popupType) : OpenSchema("player_popup")
{
    SetDictValue<AnalyticParameterTypes::AppActionType>(popupType);
}

void PlayerPopupSchema::SetCloseType(const std::string& closeType)
{
    SetDictValue<AnalyticParameterTypes::AppActionContext>(closeType);
}

void PlayerPopupSchema::SetValue(int value) { SetDictValue<AnalyticParameterTypes::AppActionValue>(int32_t(value)); }
} // namespace VLAnalytics
