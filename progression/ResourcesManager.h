#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/SceneSingleton.h"
#include "engine/loop/Event.h"

namespace VLGameplay
{
// Named counters beside the coins, each kept as decimal text in the preference store under
// "Resource_" + its id. A resource exists once registered.
class ResourcesManager : public VLCore::SceneSingleton<ResourcesManager>
{
public:
    using StringLongDelegate = std::function<void(const std::string&, int64_t)>;
    static constexpr const char* PREFS_RESOURCE = "Resource_";

    static void RegisterType();

    void Init() override {}
    // Refused (with a log line) for an id already registered: its value stays.
    void RegisterResource(const std::string& resourceId);
    // The operations below, except OverrideValue, refuse an unknown id with std::out_of_range
    // and change nothing; OverrideValue enters it.
    int64_t GetResource(const std::string& resourceId) const;
    void Add(const std::string& resourceId, int64_t value);
    void OverrideValue(const std::string& resourceId, int64_t newValue);
    bool Purchase(const std::string& resourceId, int64_t cost);
    bool CanAfford(const std::string& resourceId, int64_t cost) const;
    bool IsRegistered(const std::string& resourceId) const { return m_resourcesValues.count(resourceId) > 0; }

    static void SendResourceValueChanged(const std::string& resource, int64_t newValue)
    {
        ResourceValueChanged.Raise(resource, newValue);
    }
    static inline engine::Event<const std::string&, int64_t> ResourceValueChanged;

private:
    int64_t& Known(const std::string& resourceId);
    void Change(const std::string& resourceId, int64_t newValue);

    std::map<std::string, int64_t> m_resourcesValues;
};
} // namespace VLGameplay
