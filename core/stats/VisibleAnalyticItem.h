#pragma once
#include <cstdint>
#include <string>

namespace VLCore
{
// One interface object visible at a pause, ranked by its canvas's sorting.
struct VisibleAnalyticItem
{
    int32_t layerValue = 0;
    int32_t sortOrder = 0;
    std::string itemName;
};
} // namespace VLCore
