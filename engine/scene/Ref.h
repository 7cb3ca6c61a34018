#pragma once
#include <memory>

#include "engine/scene/Object.h"

namespace engine
{
// A weak handle to a scene object or component that reads as null once its target has been
// destroyed. Use it wherever one object keeps a pointer to another's component.
template <typename T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_target(other.m_target), m_control(other.m_control)
    {
    }

    void Reset(T* target = nullptr)
    {
        m_target = target;
        m_control = target ? static_cast<const Object*>(target)->Control() : nullptr;
    }

    T* Get() const { return m_control && m_control->alive ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <typename U>
    friend class Ref;
    T* m_target = nullptr;
    std::shared_ptr<ObjectControl> m_control;
};
} // namespace engine
