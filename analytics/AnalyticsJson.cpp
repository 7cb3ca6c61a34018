/*
 * Converts a save value to JSON by visiting whichever type it holds, calling itself for the items
 * of lists and tables so that nesting is kept.
 */
#include "analytics/AnalyticsJson.h"

namespace VLAnalytics
{
nlohmann::json AnalyticsJson::FromValue(const VLCore::SaveValue& value)
{
    return std::visit(
        [](const auto& held) -> nlohmann::json {
            using H = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<H, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<H, VLCore::SaveList>)
            {
                // Created as an array up front, so an empty list gives [] and not null.
                nlohmann::json list = nlohmann::json::array();
                for (const auto& item : held) list.push_back(FromValue(item));
                return list;
            }
            else if constexpr (std::is_same_v<H, VLCore::SaveTable>)
            {
                // nlohmann::json sorts object keys, so the table's own order is not kept.
                nlohmann::json object = nlohmann::json::object();
                for (const auto& [key, item] : held) object[key] = FromValue(item);
                return object;
            }
            else
                return held;
        },
        value.Raw());
}
} // namespace VLAnalytics
