/*
 * Turns named text messages into static events. ReceiveMessage looks the name up in a fixed table
 * of function pointers, and the entry found there raises its event, with or without the message's
 * argument. The table is shared by all instances and does not change after its first use.
 * SetReadyForMessages starts the flow by asking the native side to begin sending.
 */
#include "core/AppDelegateLoudspeaker.h"

#include <unordered_map>

#include "core/platform/NativePlugin.h"

namespace VLCore
{
namespace
{
using Relay = void (*)(const std::string&);

// The event is a template argument, so each instantiation is an ordinary function with the Relay
// signature and needs no captured state. This version drops the argument, since its event carries
// none.
template <engine::Event<>& E> void RaisePlain(const std::string&) { E.Raise(); }
template <engine::Event<std::string>& E> void RaiseWithText(const std::string& argument) { E.Raise(argument); }

const std::unordered_map<std::string, Relay>& Relays()
{
    using L = AppDelegateLoudspeaker;
    static const std::unordered_map<std::string, Relay> relays = {
        {"_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification",
         &RaiseWithText<L::RegisteredForRemoteNotifications>},
        {"_BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification",
         &RaisePlain<L::FailedToRegisterForRemoteNotifications>},
        {"_BroadcastUIApplicationDidReceiveRemoteNotificationNotification", &RaiseWithText<L::ReceivedRemoteNotification>},
        {"_BroadcastUIApplicationDidReceiveLocalNotificationNotification", &RaisePlain<L::ReceivedLocalNotification>},
        {"_BroadcastUIApplicationDidOpenURL", &RaiseWithText<L::OpenURL>},
        {"_BroadcastUIApplicationDidReceiveMemoryWarningNotification", &RaisePlain<L::ReceivedMemoryWarning>},
        {"_BroadcastUIApplicationSignificantTimeChangeNotification", &RaisePlain<L::SignificantTimeChange>},
        {"_BroadcastUIApplicationWillChangeStatusBarFrameNotification", &RaisePlain<L::WillChangeStatusBarFrame>},
        {"_BroadcastUIApplicationWillChangeStatusBarOrientationNotification",
         &RaisePlain<L::WillChangeStatusBarOrientation>},
        {"_BroadcastUIApplicationDidFinishLaunchingNotification", &RaisePlain<L::ApplicationDidFinishLaunching>},
        {"_BroadcastUIApplicationDidBecomeActiveNotification", &RaisePlain<L::ApplicationDidBecomeActive>},
        {"_BroadcastUIApplicationWillResignActiveNotification", &RaisePlain<L::ApplicationWillResignActive>},
        {"_BroadcastUIApplicationWillTerminateNotification", &RaisePlain<L::ApplicationWillTerminate>},
    };
    return relays;
}
} // namespace

void AppDelegateLoudspeaker::SetReadyForMessages()
{
    // Raised before the plugin is started, so listeners to this event can finish their set-up
    // before forwarding is requested.
    ApplicationReadyToRecieveMessages.Raise();
    NativePlugin::CallStatic(NativePlugin::BROADCAST_CLASS, "Start");
}

bool AppDelegateLoudspeaker::ReceiveMessage(const std::string& message, const std::string& argument)
{
    auto it = Relays().find(message);
    // An unknown name raises nothing, and false tells the caller that the message was not handled.
    if (it == Relays().end()) return false;
    it->second(argument);
    return true;
}
} // namespace VLCore
