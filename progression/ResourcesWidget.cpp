/*
 * Shows one named resource and follows its changes. Creation subscribes first and then takes the
 * current value, later events for the same id pass on new values, and Show builds the text from
 * the value the counting base reports as shown.
 */
#include "progression/ResourcesWidget.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/device/Log.h"
#include "progression/ResourcesManager.h"
#include "util/NumberFormat.h"

namespace VLGameplay
{
void ResourcesWidget::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<ResourcesWidget>("VLGameplay.ResourcesWidget")
        .Field("m_currentValue", &ResourcesWidget::m_currentValue)
        .Field("m_resourcePrefix", &ResourcesWidget::m_resourcePrefix)
        .Field("m_resourceSuffix", &ResourcesWidget::m_resourceSuffix)
        .Field("m_valueInterpSpeed", &ResourcesWidget::m_valueInterpSpeed)
        .Field("m_valueDelay", &ResourcesWidget::m_valueDelay)
        .Field("m_resource", &ResourcesWidget::m_resource);
}

void ResourcesWidget::OnCreate()
{
    m_token = ResourcesManager::ResourceValueChanged.Subscribe(
        [this](const std::string& id, int64_t n) { HandleResourceChanged(id, n); });
    ResourcesManager* resources = ResourcesManager::Instance();
    int64_t value = 0;
    // Registration is checked first because GetResource throws for an unknown id.
    if (resources && resources->IsRegistered(m_resource)) value = resources->GetResource(m_resource);
    else engine::Log::Warning("ResourcesWidget: resource \"" + m_resource + "\" is not registered yet; showing 0");
    SetValue(value, false);
    StartCounting();
}

void ResourcesWidget::OnDestroy()
{
    // The event is static and outlives the widget, and its handler captures this object, so it
    // must be removed here.
    ResourcesManager::ResourceValueChanged.Unsubscribe(m_token);
    BaseBehaviour::OnDestroy();
}

void ResourcesWidget::HandleResourceChanged(const std::string& resource, int64_t newAmmount)
{
    // The event carries changes of every resource, hence the filter by id.
    if (resource == m_resource) SetValue(newAmmount, true);
}

void ResourcesWidget::Show()
{
    // While counting, ShownValue can differ from the resource's real value.
    if (m_currentValue) m_currentValue->SetText(m_resourcePrefix + NumberFormat::Grouped(ShownValue()) + m_resourceSuffix);
}
} // namespace VLGameplay
