/*
 * Numbers objects from 1 in construction order and gives each a control block whose alive flag the
 * destructor clears, which turns every Ref to the object null. Also builds the error for reading
 * through a dead or empty Ref.
 */
#include "engine/scene/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/scene/Ref.h"

namespace engine
{
namespace
{
uint64_t s_nextInstanceId = 1;
}

Object::Object() : m_instanceId(s_nextInstanceId++), m_control(std::make_shared<ObjectControl>()) {}

Object::~Object() { m_control->alive = false; }
} // namespace engine

namespace engine::detail
{
void ThrowBadRefRead(const std::type_info& type, bool wasSet)
{
    int status = 0;
    // The demangled name is malloc'd, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string typeName = status == 0 && name ? name.get() : type.name();
    throw BadRefRead(wasSet ? "read through a Ref<" + typeName + "> whose target was destroyed; check it with Get() first"
                            : "read through an empty Ref<" + typeName + ">; check it with Get() first");
}
} // namespace engine::detail
