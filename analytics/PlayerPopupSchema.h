#pragma once
#include "analytics/OpenSchema.h"

#include <string>

namespace VLAnalytics
{
// "player_popup" (open): a pop-up shown, later how it was closed.
class PlayerPopupSchema : public OpenSchema
{
public:
    explicit PlayerPopupSchema(const std::string& popupType);
    void SetCloseType(const std::string& closeType);
    void SetValue(int value);
};
} // namespace VLAnalytics
