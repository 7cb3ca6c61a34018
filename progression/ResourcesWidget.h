#pragma once
#include <cstdint>
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/loop/Event.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace VLGameplay
{
// Shows one named resource, grouped in the device's culture, counting towards each new value
// as the coin widget does.
class ResourcesWidget : public VLCore::BaseBehaviour
{
public:
    static void RegisterType();

    void OnCreate() override;
    void OnDestroy() override;

    void SetValue(int64_t newValue, bool animate);
    void HandleResourceChanged(const std::string& resource, int64_t newAmmount);
    int64_t ShownValue() const { return m_followValue; }

    engine::Ref<engine::Text> m_currentValue;
    std::string m_resourcePrefix;
    std::string m_resourceSuffix;
    int m_valueInterpSpeed = 4;
    float m_valueDelay = 0.03f;
    std::string m_resource;

private:
    engine::Routine Count();
    void Show();

    int64_t m_value = 0;
    int64_t m_followValue = 0;
    engine::Event<const std::string&, int64_t>::Token m_token = 0;
};
} // namespace VLGameplay
