/*
 * Implements the object side of component ownership, activation and by-name dispatch. Creating an
 * object, attaching a component and switching the active flag change the data here, then hand over
 * to the App, which runs what follows. Animation events and messages call into components through
 * App::Guard, and both loops allow for handlers that change the object meanwhile.
 */
#include "engine/scene/SceneObject.h"

#include "engine/loop/App.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine
{
SceneObject::SceneObject(const std::string& name) : m_name(name), m_transform(*this) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(const std::string& name, Transform* parent)
{
    return App::Current().AdoptObject(std::unique_ptr<SceneObject>(new SceneObject(name)), parent);
}

bool SceneObject::IsActiveInTree() const
{
    for (const Transform* t = &m_transform; t; t = t->Parent())
        if (!t->Owner().m_activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active)
{
    // Setting the same value again must not trigger another activation sync.
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    App::Current().SyncActivation(*this);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

Component& SceneObject::Attach(std::unique_ptr<Component> component)
{
    Component& c = *component;
    // Owner and list entry are set before the App is told, so hooks it runs can already use
    // Owner() and find the component.
    c.m_owner = this;
    m_components.push_back(std::move(component));
    App::Current().ComponentAttached(c);
    return c;
}

bool SceneObject::IsGone(const Component& c) { return c.m_destroyed; }

bool SceneObject::SurvivesSceneLoads() const
{
    return App::HasCurrent() && GetScene() == &App::Current().PersistentScene();
}

void SceneObject::AddAnimationEventHandler(const std::string& name, Component* owner, std::function<void()> handler)
{
    m_animationHandlers.emplace(name, AnimationHandler{Ref<Component>(owner), std::move(handler)});
}

void SceneObject::RaiseAnimationEvent(const std::string& name)
{
    auto [begin, end] = m_animationHandlers.equal_range(name);
    // Copied first, because a handler may register another one or destroy a component while these
    // run.
    std::vector<AnimationHandler> handlers;
    for (auto it = begin; it != end; ++it) handlers.push_back(it->second);
    for (auto& h : handlers)
        if (Component* c = h.owner.Get(); c && c->IsActiveAndEnabled())
            App::Guard(name.c_str(), h.handler);
}

bool SceneObject::SendMessage(const std::string& message, const std::string& argument)
{
    bool taken = false;
    // Goes by index and rereads the size, since a handler may add components and move the storage.
    for (size_t i = 0; i < m_components.size(); ++i)
    {
        Component* c = m_components[i].get();
        if (c->m_destroyed) continue;
        // The call stands left of ||, so later components still get the message after one has
        // taken it.
        App::Guard(message.c_str(), [&] { taken = c->ReceiveMessage(message, argument) || taken; });
    }
    return taken;
}
} // namespace engine
