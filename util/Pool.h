#pragma once
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace VLGameplay
{
// A queue of ready-made copies of one template, handed out and taken back instead of being
// created and destroyed. The template is whatever makes one copy: a loaded resource (FromResource)
// or any maker a caller gives.
class Pool
{
public:
    // Makes one copy under the given parent and returns its pooled component.
    using Maker = std::function<engine::Component*(engine::Transform* parent)>;

    Pool(bool dynamicSize, std::string templateName, Maker maker, int initialSize, engine::SceneObject* defaultParent);

    // A pool of copies of the template at a resource path, pooling their component T.
    template <typename T>
    static Pool FromResource(bool dynamicSize, const std::string& resourcePath, int initialSize,
                             engine::SceneObject* defaultParent)
    {
        std::string name = resourcePath.substr(resourcePath.find_last_of('/') + 1);
        return Pool(dynamicSize, name, [resourcePath](engine::Transform* parent) { return MakeFromResource<T>(resourcePath, parent); },
                    initialSize, defaultParent);
    }

    template <typename T> T* GetElement() { return GetElement<T>(nullptr, true); }
    // A waiting copy, or a new one when the pool grows, or null; put under newParent (the
    // default parent when null) and switched on.
    template <typename T> T* GetElement(engine::SceneObject* newParent, bool worldPositionStays)
    {
        engine::Component* element = Take(worldPositionStays);
        if (!element) return nullptr;
        T* typed = dynamic_cast<T*>(element);
        // Every copy pools the same component; anything else is a wrong GetElement call.
        if (!typed) throw std::logic_error("pool of \"" + m_templateName + "\" holds another component type");
        Hand(*element, newParent, worldPositionStays);
        return typed;
    }
    void ReturnElement(engine::Component& component);
    // Destroys every waiting element's pooled component; its object stays.
    void Clear();

    size_t WaitingCount() const { return m_elements.size(); }
    engine::SceneObject* DefaultParent() const { return m_defaultParent.Get(); }

private:
    template <typename T> static engine::Component* MakeFromResource(const std::string& path, engine::Transform* parent);
    static engine::SceneObject* Instantiate(const std::string& path, engine::Transform* parent);
    engine::Component* Make(bool worldPositionStays);
    engine::Component* Take(bool worldPositionStays);
    void Hand(engine::Component& element, engine::SceneObject* newParent, bool worldPositionStays);

    std::deque<engine::Ref<engine::Component>> m_elements;
    std::string m_templateName;
    Maker m_maker;
    bool m_dynamicSize;
    engine::Ref<engine::SceneObject> m_defaultParent;
};

template <typename T> engine::Component* Pool::MakeFromResource(const std::string& path, engine::Transform* parent)
{
    engine::SceneObject* copy = Instantiate(path, parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}
} // namespace VLGameplay
