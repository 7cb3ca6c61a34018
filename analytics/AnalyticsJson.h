#pragma once
#include "core/save/SaveValue.h"

#include <nlohmann/json.hpp>

namespace VLAnalytics
{
// Analytics values in the engine's JSON form (for inspection and for the app-events payloads;
// records on the stream use the save store's own writer).
class AnalyticsJson
{
public:
    static nlohmann::json FromValue(const VLCore::SaveValue& value);
};
} // namespace VLAnalytics
