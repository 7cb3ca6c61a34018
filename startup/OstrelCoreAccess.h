/*
 * Gathers the save store, usage statistics, device settings, notifications, core UI and network
 * settings behind one object, so callers need not know who made each service. It keeps the six
 * pointers handed to the constructor, and the inline getters return them unchecked, so a caller
 * must be ready for null. The list and dictionary templates test the save manager themselves and
 * fall back to an empty container or to doing nothing. Setting a value and committing it to disk
 * are separate steps, the second being SaveBucketData.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "startup/Ostrel.h"
#include "core/save/SaveDataManager.h"

namespace engine
{
// A forward declaration is enough, because GetCanvas only hands out a pointer.
class SceneObject;
}

namespace VLCore
{
// The core services as game code reaches them. Save operations take the bucket key first and an
// optional sub-key last; without a save store, reads give their defaults and writes are skipped.
class Ostrel::CoreAccess
{
public:
    // The class declares no destructor and holds raw pointers, so destroying it leaves the
    // services alive. Their owner must keep them alive for as long as this object is used.
    CoreAccess(SaveDataManager* saveDataManager, UseStatsManager* useStatsManager,
               DeviceSettingsManager* deviceSettingsManager, LocalPushNotification* localPushNotification,
               UI::CoreUI* coreUI, NetworkSettingsManager* networkSettingsManager);

    // The default sits between the two keys, so reading a sub-key means spelling the default out,
    // as in GetInt("coins", 0, "gold").
    int GetInt(const std::string& bucketKey, int defaultValue = 0, const std::string& subKey = "") const;
    void SetInt(const std::string& bucketKey, int value, const std::string& subKey = "");
    int64_t GetLong(const std::string& bucketKey, int64_t defaultValue = 0, const std::string& subKey = "") const;
    void SetLong(const std::string& bucketKey, int64_t value, const std::string& subKey = "");
    std::string GetString(const std::string& bucketKey, const std::string& defaultValue = "",
                          const std::string& subKey = "") const;
    void SetString(const std::string& bucketKey, const std::string& value, const std::string& subKey = "");
    // A text in second place converts to true instead of failing to compile: GetBool("a", "b")
    // reads bucket "a" with default true and no sub-key.
    bool GetBool(const std::string& bucketKey, bool defaultValue = false, const std::string& subKey = "") const;
    void SetBool(const std::string& bucketKey, bool value, const std::string& subKey = "");
    float GetFloat(const std::string& bucketKey, float defaultValue = 0.0f, const std::string& subKey = "") const;
    void SetFloat(const std::string& bucketKey, float value, const std::string& subKey = "");
    // A list has no caller-supplied default, so here the sub-key is the second argument.
    template <typename T> std::vector<T> GetList(const std::string& bucketKey, const std::string& subKey = "") const
    {
        return m_saveDataManager ? m_saveDataManager->GetList<T>(bucketKey, subKey) : std::vector<T>{};
    }
    template <typename T>
    void SetList(const std::string& bucketKey, const std::vector<T>& list, const std::string& subKey = "")
    {
        // The manager wants the sub-key before the list, the reverse of this method's own order.
        if (m_saveDataManager) m_saveDataManager->SetList<T>(bucketKey, subKey, list);
    }
    template <typename K, typename V>
    std::map<K, V> GetDictionary(const std::string& bucketKey, const std::string& subKey = "") const
    {
        // The caller gets a map of its own; edits to it reach the store only through
        // SetDictionary.
        return m_saveDataManager ? m_saveDataManager->GetDictionary<K, V>(bucketKey, subKey) : std::map<K, V>{};
    }
    template <typename K, typename V>
    void SetDictionary(const std::string& bucketKey, const std::map<K, V>& dictionary, const std::string& subKey = "")
    {
        if (m_saveDataManager) m_saveDataManager->SetDictionary<K, V>(bucketKey, subKey, dictionary);
    }
    void DeleteKey(const std::string& bucketKey, const std::string& subKey = "");
    // Writes every changed bucket to the preference store, then commits the store to disk.
    void SaveBucketData();

    UseStatsManager* GetUseStats() const { return m_useStatsManager; }
    // The device's language code, normalised: "zh..." to "zh_Hant" or "zh_Hans", "en-GB" to
    // "en_GB"; none without device settings.
    std::optional<std::string> DeviceGetLanguageCode() const;
    std::optional<std::string> DeviceGetRegion() const;
    // Static, so a code can be normalised without any service or instance.
    static std::string NormaliseLanguageCode(const std::string& code);

    void CreateLocalPushNotification(int64_t inMilisecons, const std::string& title, const std::string& messageBody,
                                     const std::string& cancelKey);
    void ShowPopUpInfo(std::function<void()> closedCallback, const std::string& overrideBodyText = "");
    engine::SceneObject* GetCanvas() const;
    // Always true: play is never blocked for want of a connection.
    bool CheckForConnectionToPlay(const std::function<void()>& closedCallback);
    bool IsAirplaneMode() const;

    SaveDataManager* GetSaveDataManager() const { return m_saveDataManager; }
    DeviceSettingsManager* GetDeviceSettingsManager() const { return m_deviceSettingsManager; }
    LocalPushNotification* GetLocalPushNotification() const { return m_localPushNotification; }
    UI::CoreUI* GetCoreUI() const { return m_coreUI; }
    NetworkSettingsManager* GetNetworkSettingsManager() const { return m_networkSettingsManager; }

private:
    // Unlike the weak reference in HapticsAccess, these pointers do not turn null when a service
    // is destroyed, so this object must be dropped first.
    SaveDataManager* m_saveDataManager = nullptr;
    UseStatsManager* m_useStatsManager = nullptr;
    DeviceSettingsManager* m_deviceSettingsManager = nullptr;
    LocalPushNotification* m_localPushNotification = nullptr;
    UI::CoreUI* m_coreUI = nullptr;
    NetworkSettingsManager* m_networkSettingsManager = nullptr;
};
} // namespace VLCore
