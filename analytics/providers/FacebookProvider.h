#pragma once
#include "analytics/Provider.h"

namespace VLAnalytics
{
class AppEventsClient;

// Named events (and ad events) to the social network's app events.
class FacebookProvider : public Provider
{
public:
    FacebookProvider();
    void LogAdEventInternal(const std::string& eventName) override;
    void LogEventInternal(const std::string& eventName, const VLCore::SaveTable* parameters) override;

private:
    void FBInitCallback();
    AppEventsClient* m_client; // the process-wide client, or null when the service is off
};
} // namespace VLAnalytics
