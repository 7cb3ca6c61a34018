#pragma once
#include <string>

#include "engine/loop/Event.h"
#include "engine/scene/Component.h"

namespace VLCore
{
// Receives the application notifications the native plugin sends, as messages addressed to the
// scene object named "AppDelegateLoudspeaker", and raises each as a static event.
class AppDelegateLoudspeaker : public engine::Component
{
public:
    static constexpr const char* OBJECT_NAME = "AppDelegateLoudspeaker";

    static inline engine::Event<std::string> RegisteredForRemoteNotifications;
    static inline engine::Event<> FailedToRegisterForRemoteNotifications;
    static inline engine::Event<std::string> ReceivedRemoteNotification;
    static inline engine::Event<> ReceivedLocalNotification;
    static inline engine::Event<std::string> OpenURL;
    static inline engine::Event<> ReceivedMemoryWarning;
    static inline engine::Event<> SignificantTimeChange;
    static inline engine::Event<> WillChangeStatusBarFrame;
    static inline engine::Event<> WillChangeStatusBarOrientation;
    static inline engine::Event<> ApplicationDidFinishLaunching;
    static inline engine::Event<> ApplicationDidBecomeActive;
    static inline engine::Event<> ApplicationWillResignActive;
    static inline engine::Event<> ApplicationWillTerminate;
    static inline engine::Event<> ApplicationReadyToRecieveMessages;

    // Raises the ready event, then asks the plugin to start forwarding notifications.
    void SetReadyForMessages();

    bool ReceiveMessage(const std::string& message, const std::string& argument) override;
};
} // namespace VLCore
