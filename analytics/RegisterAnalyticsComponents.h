#pragma once

namespace VLAnalytics
{
// Registers the analytics component types (the services' scene component and the ad-offer
// counter) with the content loader.
void RegisterAnalyticsComponents();
} // namespace VLAnalytics
