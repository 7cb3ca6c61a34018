/*
 * Holds the one registry of the process, built on the first call.
 */
#include "engine/content/ComponentRegistry.h"

namespace engine
{
ComponentRegistry& ComponentRegistry::Instance()
{
    static ComponentRegistry registry;
    return registry;
}
} // namespace engine
