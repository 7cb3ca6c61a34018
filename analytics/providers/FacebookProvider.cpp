/*
 * Passes named events on to the shared app-events client, and sends nothing while that client is
 * null or not initialised. The constructor also initialises the client; if another caller did so
 * first, this completion never runs and sends no second activation. Parameters that cannot be
 * converted do not hold back the event itself.
 */
#include "analytics/providers/FacebookProvider.h"

#include "analytics/AnalyticsJson.h"
#include "analytics/providers/AppEventsClient.h"
#include "core/save/SaveValue.h"
#include "engine/device/Log.h"

namespace VLAnalytics
{

FacebookProvider::FacebookProvider() : Provider("Facebook"), m_client(AppEventsClient::Shared())
{
    if (m_client) m_client->Initialize([this] { FBInitCallback(); });
}

void FacebookProvider::FBInitCallback()
{
    if (m_client && m_client->IsInitialized()) m_client->ActivateApp();
}

void FacebookProvider::LogAdEventInternal(const std::string& eventName)
{
    if (m_client && m_client->IsInitialized()) m_client->LogEvent(eventName, std::nullopt, nullptr);
}

void FacebookProvider::LogEventInternal(const std::string& eventName, const VLCore::SaveTable* parameters)
{
    if (!m_client || !m_client->IsInitialized()) return;
    nlohmann::json copied = nullptr;
    if (parameters)
    {
        try
        {
            copied = nlohmann::json::object();
            for (const auto& [key, value] : *parameters)
            {
                // App-event parameters are plain values; a nested list or table cannot be sent.
                if (value.Is<VLCore::SaveList>() || value.Is<VLCore::SaveTable>())
                    throw std::invalid_argument("nested value");
                copied[key] = AnalyticsJson::FromValue(value);
            }
        }
        catch (const std::exception&)
        {
            engine::Log::Warning("analytics: the parameters of \"" + eventName + "\" cannot be sent; sending it without them");
            // Drops the keys copied before the failure, so the event never goes out with only part
            // of its parameters.
            copied = nullptr;
        }
    }
    m_client->LogEvent(eventName, std::nullopt, copied);
}
} // namespace VLAnalytics
