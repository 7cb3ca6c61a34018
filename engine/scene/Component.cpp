/*
 * Passes a component's requests on to its owning object and to the current App, and holds only the
 * enabled flag itself. SceneObject sets the owner on attaching, so name, transform and animation
 * events must not be used before that.
 */
#include "engine/scene/Component.h"

#include "engine/loop/App.h"

namespace engine
{
Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const { return m_owner->GetTransform(); }
const std::string& Component::Name() const { return m_owner->Name(); }

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Before attachment there is no owner to sync, so only the flag changes.
    if (m_owner) App::Current().SyncComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return App::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { App::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { App::Current().StopRoutinesOf(*this); }

void Component::OnAnimationEvent(const std::string& eventName, std::function<void()> handler)
{
    m_owner->AddAnimationEventHandler(eventName, this, std::move(handler));
}
} // namespace engine
