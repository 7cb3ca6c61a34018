/*
 * Gives game code one place to reach saved values, device information, notifications, pop-ups and
 * connection checks. Each call tests the service it needs and otherwise falls back: reads return
 * the caller's default, device queries return no value, and commands do nothing. Language codes
 * are also reshaped on the way out.
 */
#include "startup/Ostrel.h"

#include <utility>

#include "core/LocalPushNotification.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/network/NetworkSettingsManager.h"
#include "engine/device/Application.h"
#include "ui/CoreUI.h"

namespace VLCore
{
Ostrel::CoreAccess::CoreAccess(SaveDataManager* saveDataManager, UseStatsManager* useStatsManager,
                               DeviceSettingsManager* deviceSettingsManager,
                               LocalPushNotification* localPushNotification, UI::CoreUI* coreUI,
                               NetworkSettingsManager* networkSettingsManager)
{
    // A fresh object: every field is still empty, so each reference is taken.
    if (!m_saveDataManager) m_saveDataManager = saveDataManager;
    if (!m_useStatsManager) m_useStatsManager = useStatsManager;
    if (!m_deviceSettingsManager) m_deviceSettingsManager = deviceSettingsManager;
    if (!m_localPushNotification) m_localPushNotification = localPushNotification;
    if (!m_coreUI) m_coreUI = coreUI;
    if (!m_networkSettingsManager) m_networkSettingsManager = networkSettingsManager;
}

// The argument order changes here: callers pass the default before the sub key, the store takes it
// after. In GetString all three are strings, so swapping them by mistake would still compile.
int Ostrel::CoreAccess::GetInt(const std::string& bucketKey, int defaultValue, const std::string& subKey) const
{
    return m_saveDataManager ? m_saveDataManager->GetIntInternal(bucketKey, subKey, defaultValue) : defaultValue;
}
void Ostrel::CoreAccess::SetInt(const std::string& bucketKey, int value, const std::string& subKey)
{
    if (m_saveDataManager) m_saveDataManager->SetInt(bucketKey, subKey, value);
}
int64_t Ostrel::CoreAccess::GetLong(const std::string& bucketKey, int64_t defaultValue, const std::string& subKey) const
{
    return m_saveDataManager ? m_saveDataManager->GetLongInternal(bucketKey, subKey, defaultValue) : defaultValue;
}
void Ostrel::CoreAccess::SetLong(const std::string& bucketKey, int64_t value, const std::string& subKey)
{
    if (m_saveDataManager) m_saveDataManager->SetLong(bucketKey, subKey, value);
}
std::string Ostrel::CoreAccess::GetString(const std::string& bucketKey, const std::string& defaultValue,
                                          const std::string& subKey) const
{
    return m_saveDataManager ? m_saveDataManager->GetStringInternal(bucketKey, subKey, defaultValue) : defaultValue;
}
void Ostrel::CoreAccess::SetString(const std::string& bucketKey, const std::string& value, const std::string& subKey)
{
    if (m_saveDataManager) m_saveDataManager->SetString(bucketKey, subKey, value);
}
bool Ostrel::CoreAccess::GetBool(const std::string& bucketKey, bool defaultValue, const std::string& subKey) const
{
    return m_saveDataManager ? m_saveDataManager->GetBoolInternal(bucketKey, subKey, defaultValue) : defaultValue;
}
void Ostrel::CoreAccess::SetBool(const std::string& bucketKey, bool value, const std::string& subKey)
{
    if (m_saveDataManager) m_saveDataManager->SetBool(bucketKey, subKey, value);
}
float Ostrel::CoreAccess::GetFloat(const std::string& bucketKey, float defaultValue, const std::string& subKey) const
{
    return m_saveDataManager ? m_saveDataManager->GetFloatInternal(bucketKey, subKey, defaultValue) : defaultValue;
}
void Ostrel::CoreAccess::SetFloat(const std::string& bucketKey, float value, const std::string& subKey)
{
    if (m_saveDataManager) m_saveDataManager->SetFloat(bucketKey, subKey, value);
}
void Ostrel::CoreAccess::DeleteKey(const std::string& bucketKey, const std::string& subKey)
{
    if (m_saveDataManager) m_saveDataManager->DeleteKey(bucketKey, subKey);
}
// None of the setters above calls Save itself. The start-up component also saves on pause and on
// quit, so this is for values that should not wait until then.
void Ostrel::CoreAccess::SaveBucketData()
{
    if (m_saveDataManager) m_saveDataManager->Save();
}

// Chinese codes reduce to one of two scripts, so "zh-Hant-TW" gives "zh_Hant" and "zh-CN" gives
// "zh_Hans". Any other code keeps its first two parts, joined by an underscore: "en-US" gives
// "en_US". A code without a hyphen, such as "fr", comes back unchanged.
std::string Ostrel::CoreAccess::NormaliseLanguageCode(const std::string& code)
{
    if (code.find("zh") != std::string::npos) return code.find("Hant") != std::string::npos ? "zh_Hant" : "zh_Hans";
    auto first = code.find('-');
    if (first == std::string::npos) return code;
    auto second = code.find('-', first + 1);
    // The length stops before a second hyphen: in "sr-Latn-RS" the hyphens are at 2 and 7, so 7 -
    // 2 - 1 = 4 characters are taken and the result is "sr_Latn". With no second hyphen the rest
    // of the string is taken.
    return code.substr(0, first) + "_" + code.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                                              : second - first - 1);
}

std::optional<std::string> Ostrel::CoreAccess::DeviceGetLanguageCode() const
{
    // An empty optional means the device service is absent, which keeps that case apart from an
    // empty code.
    if (!m_deviceSettingsManager) return std::nullopt;
    return NormaliseLanguageCode(m_deviceSettingsManager->GetLanguageCode());
}

std::optional<std::string> Ostrel::CoreAccess::DeviceGetRegion() const
{
    if (!m_deviceSettingsManager) return std::nullopt;
    // Returned as the device service gives it, with no reshaping like that of the language code.
    return m_deviceSettingsManager->GetCountry();
}

void Ostrel::CoreAccess::CreateLocalPushNotification(int64_t inMilisecons, const std::string& title,
                                                     const std::string& messageBody, const std::string& cancelKey)
{
    if (m_localPushNotification)
        m_localPushNotification->CreateLocalPushNotification(inMilisecons, title, messageBody, cancelKey);
}

void Ostrel::CoreAccess::ShowPopUpInfo(std::function<void()> closedCallback, const std::string& overrideBodyText)
{
    // Without the UI no pop-up appears and the closed callback is not called, so a flow that waits
    // for it would not continue.
    if (m_coreUI) m_coreUI->ShowInfoPopUp(std::move(closedCallback), overrideBodyText);
}

engine::SceneObject* Ostrel::CoreAccess::GetCanvas() const { return m_coreUI ? m_coreUI->GetCanvas() : nullptr; }

bool Ostrel::CoreAccess::CheckForConnectionToPlay(const std::function<void()>& closedCallback)
{
    // Without a network manager play is allowed: the result is true and the callback is left
    // uncalled.
    return m_networkSettingsManager ? m_networkSettingsManager->CheckForConnectionToPlay(closedCallback) : true;
}

bool Ostrel::CoreAccess::IsAirplaneMode() const
{
    if (m_networkSettingsManager) return m_networkSettingsManager->IsAirplaneMode();
    // With no manager to ask, an unreachable network counts as airplane mode, so simply having no
    // connection also gives true here.
    return engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable;
}
} // namespace VLCore
