/*
 * Ties the two analytics clients to the engine's callbacks: creation starts the app-events client,
 * start starts the game-analytics client, and a resume reports another activation, each skipped
 * when its shared client is null.
 */
#include "analytics/providers/Analytics.h"

#include "analytics/providers/AppEventsClient.h"
#include "analytics/providers/GameAnalyticsClient.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/device/Application.h"

namespace VLGameplay
{
void Analytics::RegisterType() { engine::ComponentRegistry::Instance().Register<Analytics>("VLGameplay.Analytics"); }

void Analytics::OnCreate()
{
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    if (auto* social = VLAnalytics::AppEventsClient::Shared())
        social->Initialize([social] {
            // Runs before Initialize returns, and only if this was the first Initialize call on
            // the shared client.
            if (social->IsInitialized()) social->ActivateApp();
        });
}

void Analytics::OnStart()
{
    if (auto* ga = VLAnalytics::GameAnalyticsClient::Shared()) ga->Initialize();
}

void Analytics::OnPause(bool paused)
{
    if (paused) return;
    auto* social = VLAnalytics::AppEventsClient::Shared();
    if (social && social->IsInitialized()) social->ActivateApp();
}
} // namespace VLGameplay
