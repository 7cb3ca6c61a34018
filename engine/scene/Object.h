#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine
{
// Shared by an object and every Ref to it; outlives the object so a Ref can tell it is gone.
struct ObjectControl
{
    bool alive = true;
};

// Base of everything that lives in a scene: scene objects and their components.
class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return m_instanceId; }
    const std::shared_ptr<ObjectControl>& Control() const { return m_control; }

private:
    uint64_t m_instanceId;
    std::shared_ptr<ObjectControl> m_control;
};
} // namespace engine
