#pragma once
#include "engine/net/HttpClient.h"

#include <string>

namespace VLAnalytics
{
// Reading the answers of the JSON 1.1 services (identity pool, event stream).
class ServiceAnswer
{
public:
    // The error type named by the answer's "__type" (without a "namespace#" prefix); empty if none.
    static std::string ErrorType(const engine::net::Response& response);
    // A short description for the log: the transport error, or the status and error type.
    static std::string Describe(const engine::net::Response& response);
};
} // namespace VLAnalytics
