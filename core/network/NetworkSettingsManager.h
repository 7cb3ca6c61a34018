#pragma once
#include <functional>

#include "core/network/NetworkSettings.h"
#include "core/CoreUIDelegate.h"

namespace VLCore
{
// Answers whether play may go on without a connection and whether the device is offline.
class NetworkSettingsManager
{
public:
    NetworkSettingsManager(CoreUIDelegate* del, NetworkSettings settings);

    // Always true: play is never blocked for want of a connection, and no pop-up is shown.
    bool CheckForConnectionToPlay(const std::function<void()>& closedCallback);
    // True exactly when the device reports no internet reachability at all.
    bool IsAirplaneMode() const;

    const NetworkSettings& Settings() const { return m_settings; }
    CoreUIDelegate* Delegate() const { return m_delegate; }

private:
    CoreUIDelegate* m_delegate;
    NetworkSettings m_settings;
};
} // namespace VLCore
