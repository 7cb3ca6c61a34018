/*
 * Extracts a short error text from a service's answer for the log and for callers that need the
 * error type.
 */
#include "analytics/providers/ServiceAnswer.h"

#include <nlohmann/json.hpp>

namespace VLAnalytics
{
std::string ServiceAnswer::ErrorType(const engine::net::Response& response)
{
    std::string type;
    // A body that is not JSON is no error here; the type just stays empty.
    try
    {
        auto body = nlohmann::json::parse(response.body);
        if (body.is_object() && body.contains("__type") && body["__type"].is_string())
            type = body["__type"].get<std::string>();
    }
    catch (const nlohmann::json::exception&)
    {
    }
    // "some.namespace#SomeError" becomes "SomeError"; a type without '#' stays whole.
    if (size_t hash = type.rfind('#'); hash != std::string::npos) type = type.substr(hash + 1);
    return type;
}

std::string ServiceAnswer::Describe(const engine::net::Response& response)
{
    if (!response.error.empty()) return response.error;
    std::string type = ErrorType(response);
    return "HTTP " + std::to_string(response.status) + (type.empty() ? "" : " " + type);
}
} // namespace VLAnalytics
