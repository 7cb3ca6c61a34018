#pragma once
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/scene/Object.h"

namespace engine
{
// Thrown by reading through a Ref that is empty or whose target was destroyed: a checked error
// with the type's name rather than a null dereference.
class BadRefRead : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

namespace detail
{
[[noreturn]] void ThrowBadRefRead(const std::type_info& type, bool wasSet);
}

// A weak handle to a scene object or component that reads as null once its target has been
// destroyed. Use it wherever one object keeps a pointer to another's component. It is made from a
// raw pointer only on purpose (Ref<T>(p) or Reset(p)), never by a silent conversion. Get() is the
// check; -> and * assume a live target and throw BadRefRead without one.
template <typename T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* target) { Reset(target); }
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
    T* operator->() const { return &Live(); }
    T& operator*() const { return Live(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <typename U>
    friend class Ref;
    T& Live() const
    {
        T* target = Get();
        if (!target) detail::ThrowBadRefRead(typeid(T), m_control != nullptr);
        return *target;
    }
    T* m_target = nullptr;
    std::shared_ptr<ObjectControl> m_control;
};
} // namespace engine
