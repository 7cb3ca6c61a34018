#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine
{
class SceneObject;
class Transform;
class Collider;
struct Collision;

// The hooks the frame loop calls every frame or fixed step. A component is only visited for the
// ones its type overrides, so the empty base versions cost nothing per frame.
enum FrameHook : uint8_t
{
    HookPhysicsStep = 1,
    HookUpdate = 2,
    HookLateUpdate = 4,
    AllFrameHooks = HookPhysicsStep | HookUpdate | HookLateUpdate,
};

// Base of everything attached to a scene object. The frame loop calls the On... hooks:
// OnCreate once when the object first becomes active, OnEnable/OnDisable as the component and
// its object switch on and off, OnStart before the first update, then OnPhysicsStep per fixed step,
// OnUpdate and OnLateUpdate per frame; OnDestroy when the component or its object is destroyed.
class Component : public Object
{
public:
    Component();
    ~Component() override;

    SceneObject& Owner() const { return *m_owner; }
    SceneObject* OwnerPtr() const { return m_owner; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in its hierarchy, and created: the frame loop drives it.
    bool IsActiveAndEnabled() const { return m_live; }
    bool IsCreated() const { return m_created; }
    bool IsBeingDestroyed() const { return m_destroying; }

    template <typename T> T* GetComponent() const;
    template <typename T> T* FindInSelfOrAncestors() const;
    template <typename T> T* FindInSelfOrDescendants(bool includeInactive = false) const;

    // Routines owned by this component; they end when it is destroyed or its object switches off.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Registers the handler an animation event of this name calls on this object.
    void OnAnimationEvent(const std::string& eventName, std::function<void()> handler);

    // Messages addressed to the object by name (used by platform relays).
    virtual bool ReceiveMessage(const std::string& message, const std::string& argument) { return false; }

    // Lifecycle hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool paused) {}
    virtual void OnQuit() {}
    // Input and physics.
    virtual void OnPress() {}
    virtual void OnTriggerContact(Collider& other) {}
    virtual void OnCollision(const Collision& collision) {}

    // Which frame hooks the loop calls on this component. Made through MakeComponent (what
    // AddComponent<T> and the content loader use) it is what T overrides; otherwise every hook.
    uint8_t FrameHooks() const { return m_frameHooks; }

private:
    friend class SceneObject;
    friend class App;
    template <typename T, typename... Args> friend std::unique_ptr<T> MakeComponent(Args&&... args);
    SceneObject* m_owner = nullptr;
    uint8_t m_frameHooks = AllFrameHooks;
    bool m_enabled = true;
    bool m_created = false;
    bool m_live = false;
    bool m_started = false;
    bool m_destroying = false;
    bool m_destroyed = false; // OnDestroy has run
};
} // namespace engine

namespace engine
{
// A hook counts as overridden unless naming it through T finds exactly the public base version
// (an override declared private or protected is not nameable here, so it counts as overridden).
template <typename T> constexpr uint8_t FrameHooksOf()
{
    uint8_t hooks = 0;
    if (!requires { { &T::OnPhysicsStep } -> std::same_as<void (Component::*)()>; }) hooks |= HookPhysicsStep;
    if (!requires { { &T::OnUpdate } -> std::same_as<void (Component::*)()>; }) hooks |= HookUpdate;
    if (!requires { { &T::OnLateUpdate } -> std::same_as<void (Component::*)()>; }) hooks |= HookLateUpdate;
    return hooks;
}

template <typename T, typename... Args> std::unique_ptr<T> MakeComponent(Args&&... args)
{
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->m_frameHooks = FrameHooksOf<T>();
    return component;
}
} // namespace engine

#include "engine/scene/SceneObject.h"

namespace engine
{
template <typename T> T* Component::GetComponent() const { return m_owner->GetComponent<T>(); }
template <typename T> T* Component::FindInSelfOrAncestors() const { return m_owner->FindInSelfOrAncestors<T>(); }
template <typename T> T* Component::FindInSelfOrDescendants(bool includeInactive) const
{
    return m_owner->FindInSelfOrDescendants<T>(includeInactive);
}
} // namespace engine
