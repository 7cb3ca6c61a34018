#pragma once
#include "analytics/providers/AnalyticsSettings.h"
#include "analytics/providers/AppEventsClient.h"
#include "analytics/providers/GameAnalyticsClient.h"
#include "tests/support/peers/LoopbackPeers.h"

#include <cstdlib>

namespace analytics_test
{
// Points the game's analytics settings, and the shared clients made from them, at the
// loopback peers; the secrets come in through the environment, as on a player's machine.
inline void UsePeerSettings(testing_support::LoopbackPeers& peers, bool withSecrets)
{
    using VLAnalytics::AnalyticsSettings;
    if (withSecrets)
    {
        setenv(AnalyticsSettings::ENV_GA_SECRET_KEY, testing_support::LoopbackPeers::GA_SECRET, 1);
        setenv(AnalyticsSettings::ENV_APP_CLIENT_TOKEN, testing_support::LoopbackPeers::APP_TOKEN, 1);
    }
    AnalyticsSettings::SetCurrent(AnalyticsSettings::FromJson(peers.SettingsJson()));
    unsetenv(AnalyticsSettings::ENV_GA_SECRET_KEY);
    unsetenv(AnalyticsSettings::ENV_APP_CLIENT_TOKEN);
    VLAnalytics::GameAnalyticsClient::ResetShared();
    VLAnalytics::AppEventsClient::ResetShared();
}

// Back to no services at all, for the tests that follow.
inline void ForgetPeerSettings()
{
    VLAnalytics::GameAnalyticsClient::ResetShared();
    VLAnalytics::AppEventsClient::ResetShared();
    VLAnalytics::AnalyticsSettings::SetCurrent(VLAnalytics::AnalyticsSettings());
}
} // namespace analytics_test
