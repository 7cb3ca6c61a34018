/*
 * Checks how the game core reads the platform: locale text from the environment, plugin messages
 * relayed as events, network reachability, and the report for an unknown plugin call. The tests
 * that use the core or the relay object call Boot first. The locale test swaps environment
 * variables through a scoped guard, so an inner block can override a value and then give it back.
 * Event and log callbacks gather strings in local vectors, which the tests then compare.
 */
#include <cstdlib>

#include "core/AppDelegateLoudspeaker.h"
#include "startup/Ostrel.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "tests/core/StartUpFixture.h"

using namespace core_tests;
using VLCore::Ostrel;

namespace
{
// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The old text is copied before setenv, because the pointer from getenv may stop being
        // valid once the environment changes.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char* m_name;
    // Empty means the variable was unset, and the destructor then unsets it again instead of
    // leaving an empty text.
    std::optional<std::string> m_old;
};
} // namespace

TEST(LanguageCodeTest, CodesAreNormalisedAsTheGameExpects)
{
    struct Case
    {
        const char* code;
        const char* normalised;
    };
    // For Chinese the script replaces the region: zh-CN becomes zh_Hans, while en-GB keeps its GB.
    for (Case c : {Case{"zh-Hant-TW", "zh_Hant"}, Case{"zh-CN", "zh_Hans"}, Case{"zh", "zh_Hans"}, Case{"en-GB", "en_GB"},
                   Case{"sr-Latn-RS", "sr_Latn"}, Case{"fr", "fr"}, Case{"", ""}})
        EXPECT_EQ(Ostrel::CoreAccess::NormaliseLanguageCode(c.code), c.normalised) << c.code;
}

TEST_F(StartUpTest, LanguageAndRegionComeFromTheProcessLocale)
{
    // LC_MESSAGES outranks LANG, so it is cleared here; otherwise the pt_BR block below could read
    // the machine's own setting.
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv all("LC_ALL", "en_GB.UTF-8");
    EXPECT_EQ(VLCore::NativePlugin::LocaleLanguageCode(), "en-GB");
    EXPECT_EQ(VLCore::NativePlugin::LocaleCountry(), "GB");
    Boot();
    EXPECT_EQ(Ostrel::Instance().Core()->DeviceGetLanguageCode(), "en_GB");
    EXPECT_EQ(Ostrel::Instance().Core()->DeviceGetRegion(), "GB");
    {
        ScopedEnv posix("LC_ALL", "C");
        ScopedEnv lang("LANG", nullptr);
        EXPECT_EQ(Ostrel::Instance().Core()->DeviceGetLanguageCode(), "en");
        EXPECT_EQ(Ostrel::Instance().Core()->DeviceGetRegion(), "");
    }
    {
        ScopedEnv unset("LC_ALL", nullptr);
        ScopedEnv lang("LANG", "pt_BR");
        EXPECT_EQ(Ostrel::Instance().Core()->DeviceGetLanguageCode(), "pt_BR");
    }
}

TEST_F(StartUpTest, TheRelayObjectTurnsPluginMessagesIntoEvents)
{
    Boot();
    engine::SceneObject* relay = App().FindObjectByName("AppDelegateLoudspeaker");
    ASSERT_NE(relay, nullptr);
    std::vector<std::string> heard;
    using L = VLCore::AppDelegateLoudspeaker;
    // The subscriptions are declared after heard and so are destroyed before it, which keeps the
    // captured reference valid for their whole life.
    engine::Subscription url(L::OpenURL, [&](std::string u) { heard.push_back("url " + u); });
    engine::Subscription token(L::RegisteredForRemoteNotifications, [&](std::string t) { heard.push_back("token " + t); });
    engine::Subscription active(L::ApplicationDidBecomeActive, [&] { heard.push_back("active"); });
    engine::Subscription terminate(L::ApplicationWillTerminate, [&] { heard.push_back("terminate"); });

    EXPECT_TRUE(relay->SendMessage("_BroadcastUIApplicationDidOpenURL", "dartline://level/3"));
    EXPECT_TRUE(relay->SendMessage("_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification", "abc"));
    EXPECT_TRUE(relay->SendMessage("_BroadcastUIApplicationDidBecomeActiveNotification"));
    EXPECT_TRUE(relay->SendMessage("_BroadcastUIApplicationWillTerminateNotification"));
    // True tells that the relay knows the message name, not that a listener heard it.
    EXPECT_TRUE(relay->SendMessage("_BroadcastUIApplicationSignificantTimeChangeNotification")) << "no listener: nothing happens";
    EXPECT_FALSE(relay->SendMessage("_SomethingElse"));
    EXPECT_EQ(heard, (std::vector<std::string>{"url dartline://level/3", "token abc", "active", "terminate"}));
}

TEST_F(StartUpTest, AirplaneModeIsNoReachabilityAtAll)
{
    Boot();
    auto* core = Ostrel::Instance().Core();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_TRUE(core->IsAirplaneMode());
    EXPECT_TRUE(core->CheckForConnectionToPlay(nullptr)) << "play is never blocked";
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_FALSE(core->IsAirplaneMode());
    // Reachability is set through a static call, so the test ends on a connected state.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(StartUpTest, AnUnknownPluginMethodIsReportedAndAnswersNothing)
{
    std::vector<std::string> errors;
    int token = engine::Log::AddListener([&](engine::Log::Level level, const std::string& text) {
        if (level == engine::Log::Level::Error) errors.push_back(text);
    });
    auto value = VLCore::NativePlugin::CallStatic(VLCore::NativePlugin::DEVICE_LOCATION_CLASS, "GetBatteryLevel");
    // Removed before the assertions, since a failing ASSERT returns early and would leave a
    // callback to a dead vector.
    engine::Log::RemoveListener(token);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(value));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GetBatteryLevel"), std::string::npos);
}
