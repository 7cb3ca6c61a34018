#pragma once

// The process-wide services start-up makes, declared for headers that only hold pointers to them.
// It names services of every framework folder, so it lives above them.
namespace VLAnalytics
{
class AnalyticsHandler;
class AnalyticsManager;
} // namespace VLAnalytics
namespace VLAudio
{
class AudioInterface;
class AudioManager;
} // namespace VLAudio
namespace VLHaptics
{
class HapticsManager;
}
namespace VLCore
{
class SaveDataInterface;
class SaveDataManager;
class UseStatsManager;
class AppDelegateLoudspeaker;
class DeviceSettingsManager;
class LocalPushNotification;
class NetworkSettingsManager;
namespace UI
{
class CoreUI;
class CoreUIInterface;
} // namespace UI
} // namespace VLCore
