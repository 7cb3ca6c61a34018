#pragma once
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

// Forwards one call to a list of bound actions, so an animation event or a button elsewhere
// can reach operations on other objects.
class EventPropagator : public engine::Component
{
public:
    engine::BoundActions m_event;

    void PropagateEvent() { m_event.Invoke(); }

    static void RegisterType()
    {
        engine::ComponentRegistry::Instance()
            .Register<EventPropagator>("EventPropagator")
            .Field("m_event", &EventPropagator::m_event)
            .Action("PropagateEvent", &EventPropagator::PropagateEvent);
    }
};
