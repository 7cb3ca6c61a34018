#pragma once
#include "analytics/BaseSchema.h"

#include <string>
#include <vector>

namespace VLAnalytics
{
// "player_created": the device a new player plays on.
class PlayerCreatedSchema : public BaseSchema
{
public:
    // Diagonals above this many inches count as tablets.
    static constexpr float TABLET_DIAGONAL_INCHES = 6.75f;
    struct Screen
    {
        int widthPixels = 0;
        int heightPixels = 0;
        float dpi = 0;
    };

    PlayerCreatedSchema(const std::string& countryCode, const std::vector<std::string>& segmentIDs, const Screen& screen);
};
} // namespace VLAnalytics
