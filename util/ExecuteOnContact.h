#pragma once
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

namespace VLGameplay
{
// Runs its actions whenever a trigger contact of its object begins.
class ExecuteOnContact : public engine::Component
{
public:
    engine::BoundActions m_events;

    void OnTriggerContact(engine::Collider& other) override { m_events.Invoke(); }

    static void RegisterType()
    {
        engine::ComponentRegistry::Instance()
            .Register<ExecuteOnContact>("VLGameplay.ExecuteOnContact")
            .Field("m_events", &ExecuteOnContact::m_events);
    }
};
} // namespace VLGameplay
