/*
 * Numbers objects from one rising counter and clears the shared alive flag on destruction, which
 * turns every Ref to them null.
 */
#include "engine/scene/Object.h"

namespace engine
{
namespace
{
uint64_t s_nextInstanceId = 1;
}

Object::Object() : m_instanceId(s_nextInstanceId++), m_control(std::make_shared<ObjectControl>()) {}

Object::~Object() { m_control->alive = false; }
} // namespace engine
