/*
 * Keeps switched-off copies of a template in a first-in, first-out queue. Taking one pops the
 * longest-waiting copy that still exists, or makes a new one if the pool may grow; handing it out
 * sets its parent and switches it on. Returning reverses this. The queue holds Refs, so a waiting
 * copy can be destroyed elsewhere.
 */
#include "util/Pool.h"

#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"

namespace VLGameplay
{
Pool::Pool(bool dynamicSize, std::string templateName, Maker maker, int initialSize, engine::SceneObject* defaultParent)
    : m_templateName(std::move(templateName)), m_maker(std::move(maker)), m_dynamicSize(dynamicSize),
      m_defaultParent(defaultParent)
{
    for (int i = 0; i < initialSize; ++i)
    {
        // Waiting copies keep the local layout the template gave them.
        engine::Component* copy = Make(false);
        // One failed copy ends the filling, so a broken template logs a single error here.
        if (!copy) break;
        copy->Owner().SetActive(false);
        m_elements.emplace_back(copy);
    }
}

engine::SceneObject* Pool::Instantiate(const std::string& path, engine::Transform* parent)
{
    return engine::ContentLoader::Instantiate(path, parent);
}

engine::Component* Pool::Make(bool worldPositionStays)
{
    engine::SceneObject* parent = m_defaultParent.Get();
    engine::Component* copy = m_maker ? m_maker(nullptr) : nullptr;
    if (!copy)
    {
        engine::Log::Error("pool: the template \"" + m_templateName + "\" made no copy");
        return nullptr;
    }
    copy->Owner().SetName(m_templateName);
    // The maker is called without a parent and the copy attached here, so worldPositionStays
    // decides whether its world or its local placement survives.
    copy->GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, worldPositionStays);
    return copy;
}

engine::Component* Pool::Take(bool worldPositionStays)
{
    // A copy destroyed by someone else while it waited is simply gone from the queue.
    while (!m_elements.empty())
    {
        engine::Component* element = m_elements.front().Get();
        m_elements.pop_front();
        if (element) return element;
    }
    return m_dynamicSize ? Make(worldPositionStays) : nullptr;
}

void Pool::Hand(engine::Component& element, engine::SceneObject* newParent, bool worldPositionStays)
{
    // The default parent is read through its Ref at each use; if neither parent exists, the
    // element is left without one.
    engine::SceneObject* parent = newParent ? newParent : m_defaultParent.Get();
    element.GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, worldPositionStays);
    element.Owner().SetActive(true);
}

// Return an element once per hand-out: a second return would queue it twice, and two callers could
// then share it.
void Pool::ReturnElement(engine::Component& component)
{
    engine::SceneObject* parent = m_defaultParent.Get();
    component.GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, true);
    m_elements.emplace_back(&component);
    component.Owner().SetActive(false);
}

// Copies currently handed out are not in the queue and stay untouched.
void Pool::Clear()
{
    while (!m_elements.empty())
    {
        if (engine::Component* element = m_elements.front().Get()) engine::App::Current().Destroy(*element);
        m_elements.pop_front();
    }
}
} // namespace VLGameplay
