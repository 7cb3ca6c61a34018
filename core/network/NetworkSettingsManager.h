#pragma once
#include <functional>

#include "core/network/NetworkSettings.h"
#include "ui/CoreUI.h"

namespace VLCore
{
// Answers whether play may go on without a connection and whether the device is offline.
class NetworkSettingsManager
{
public:
    NetworkSettingsManager(UI::CoreUI::IDelegate* del, NetworkSettings settings);

    // Always true: play is never blocked for want of a connection, and no pop-up is shown.
    bool CheckForConnectionToPlay(const std::function<void()>& closedCallback);
    // True exactly when the device reports no internet reachability at all.
    bool IsAirplaneMode() const;

    const NetworkSettings& Settings() const { return m_settings; }
    UI::CoreUI::IDelegate* Delegate() const { return m_delegate; }

private:
    UI::CoreUI::IDelegate* m_delegate;
    NetworkSettings m_settings;
};
} // namespace VLCore
