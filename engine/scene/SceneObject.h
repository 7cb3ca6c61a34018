#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine
{
class Component;
class Scene;
template <typename T, typename... Args> std::unique_ptr<T> MakeComponent(Args&&... args);

// A named object in a scene: tag, layer, active flag, a Transform and owned components.
class SceneObject : public Object
{
public:
    // Objects are made through SceneObject::Create (or content loading), which places them in a scene.
    static SceneObject& Create(const std::string& name, Transform* parent = nullptr);
    ~SceneObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& Tag() const { return m_tag; }
    void SetTag(const std::string& tag) { m_tag = tag; }
    bool HasTag(const std::string& tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    Scene* GetScene() const { return m_scene; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool IsActiveInTree() const;
    void SetActive(bool active);

    // Adds a component; it comes to life (OnCreate, OnEnable) at once when the object is active.
    template <typename T, typename... Args> T& AddComponent(Args&&... args)
    {
        auto component = MakeComponent<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <typename T> T* GetComponent() const
    {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c)) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        ForEachComponent<T>([&](T& t) { out.push_back(&t); });
        return out;
    }
    // Calls f(T&) for each component of type T, in the order they were added, without building a
    // list: for paths that run every frame. Components f adds wait for the next call.
    template <typename T, typename F> void ForEachComponent(F&& f) const
    {
        const size_t count = m_components.size();
        for (size_t i = 0; i < count && i < m_components.size(); ++i)
        {
            Component* c = m_components[i].get();
            if (auto* t = dynamic_cast<T*>(c); t && !IsGone(*c)) f(*t);
        }
    }
    // Self first, then each parent in turn. Only active objects unless includeInactive.
    template <typename T> T* FindInSelfOrAncestors(bool includeInactive = false) const
    {
        for (const Transform* t = &m_transform; t; t = t->Parent())
        {
            const SceneObject& o = t->Owner();
            if (!includeInactive && !o.IsActiveInTree()) continue;
            if (T* c = o.GetComponent<T>()) return c;
        }
        return nullptr;
    }
    // Self first, then children depth first in sibling order.
    template <typename T> T* FindInSelfOrDescendants(bool includeInactive = false) const
    {
        if (!includeInactive && !IsActiveInTree()) return nullptr;
        if (T* c = GetComponent<T>()) return c;
        for (Transform* child : m_transform.Children())
            if (T* c = child->Owner().FindInSelfOrDescendants<T>(includeInactive)) return c;
        return nullptr;
    }
    template <typename T> std::vector<T*> FindAllInSelfOrDescendants(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Animation events registered by this object's components.
    void AddAnimationEventHandler(const std::string& name, Component* owner, std::function<void()> handler);
    void RaiseAnimationEvent(const std::string& name);
    // A message addressed to this object by name; true when a component took it.
    bool SendMessage(const std::string& message, const std::string& argument = "");

    bool IsBeingDestroyed() const { return m_destroying; }
    bool SurvivesSceneLoads() const;

private:
    friend class App;
    friend class Scene;
    friend class Component;
    friend class Transform;
    explicit SceneObject(const std::string& name);
    Component& Attach(std::unique_ptr<Component> component);
    static bool IsGone(const Component& c);
    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !IsActiveInTree()) return;
        for (T* c : GetComponents<T>()) out.push_back(c);
        for (Transform* child : m_transform.Children()) child->Owner().CollectInChildren<T>(out, includeInactive);
    }

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroying = false;
    Transform m_transform;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    struct AnimationHandler
    {
        Ref<Component> owner;
        std::function<void()> handler;
    };
    std::multimap<std::string, AnimationHandler> m_animationHandlers;
};
} // namespace engine
