/*
 * Keeps the delegate and settings for callers to read; neither affects the answers given here.
 */
#include "core/network/NetworkSettingsManager.h"

#include "engine/device/Application.h"

namespace VLCore
{
NetworkSettingsManager::NetworkSettingsManager(CoreUIDelegate* del, NetworkSettings settings)
    : m_delegate(del), m_settings(settings)
{
}

// closedCallback is never called; callers continue from the return value.
bool NetworkSettingsManager::CheckForConnectionToPlay(const std::function<void()>& closedCallback) { return true; }

bool NetworkSettingsManager::IsAirplaneMode() const
{
    return engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable;
}
} // namespace VLCore
