/*
 * Holds named 64-bit counters in memory and mirrors each change to the preferences. Registering
 * loads the stored value, later reads come from the map, and later writes go through Change.
 */
#include "progression/ResourcesManager.h"

#include <stdexcept>

#include "engine/content/ComponentRegistry.h"
#include "engine/device/Log.h"
#include "util/PrefsExtension.h"

namespace VLGameplay
{
void ResourcesManager::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<ResourcesManager>("VLGameplay.ResourcesManager")
        .Action("RegisterResource", &ResourcesManager::RegisterResource);
}

void ResourcesManager::RegisterResource(const std::string& resourceId)
{
    if (IsRegistered(resourceId))
    {
        engine::Log::Error("resource \"" + resourceId + "\" is already registered; its value stays");
        return;
    }
    const int64_t value = PrefsExtension::GetLong(PREFS_RESOURCE + resourceId, 0);
    m_resourcesValues[resourceId] = value;
    // Announced even though nothing was earned, so a widget created before registration can
    // replace its 0 with the loaded value.
    SendResourceValueChanged(resourceId, value);
}

int64_t& ResourcesManager::Known(const std::string& resourceId)
{
    // Uses find because operator[] would insert a zero for a mistyped id and make it count as
    // registered.
    auto it = m_resourcesValues.find(resourceId);
    if (it == m_resourcesValues.end()) throw std::out_of_range("unknown resource \"" + resourceId + "\"");
    return it->second;
}

int64_t ResourcesManager::GetResource(const std::string& resourceId) const
{
    return const_cast<ResourcesManager*>(this)->Known(resourceId);
}

void ResourcesManager::Change(const std::string& resourceId, int64_t newValue)
{
    PrefsExtension::SetLong(PREFS_RESOURCE + resourceId, newValue);
    m_resourcesValues[resourceId] = newValue;
    // Raised last, so a handler that calls GetResource already gets the new value.
    SendResourceValueChanged(resourceId, newValue);
}

// Known runs first and throws for an unknown id before anything is stored.
void ResourcesManager::Add(const std::string& resourceId, int64_t value) { Change(resourceId, Known(resourceId) + value); }

void ResourcesManager::OverrideValue(const std::string& resourceId, int64_t newValue) { Change(resourceId, newValue); }

bool ResourcesManager::Purchase(const std::string& resourceId, int64_t cost)
{
    const int64_t value = Known(resourceId);
    // An exact balance is enough: 50 with a cost of 50 succeeds and leaves 0.
    if (value < cost) return false;
    Change(resourceId, value - cost);
    return true;
}

bool ResourcesManager::CanAfford(const std::string& resourceId, int64_t cost) const
{
    return GetResource(resourceId) >= cost;
}
} // namespace VLGameplay
