#pragma once
#include <cstdint>
#include <string>

#include "engine/loop/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "progression/CountingWidget.h"

namespace VLGameplay
{
// Shows one named resource, grouped in the device's culture, counting towards each new value.
class ResourcesWidget : public CountingWidget
{
public:
    static void RegisterType();

    void OnCreate() override;
    void OnDestroy() override;

    void HandleResourceChanged(const std::string& resource, int64_t newAmmount);

    engine::Ref<engine::Text> m_currentValue;
    std::string m_resourcePrefix;
    std::string m_resourceSuffix;
    std::string m_resource;

private:
    void Show() override;

    engine::Event<const std::string&, int64_t>::Token m_token = 0;
};
} // namespace VLGameplay
