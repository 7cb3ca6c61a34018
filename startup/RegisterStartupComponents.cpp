/*
 * Registers Bootstrap alone; RegisterCoreComponents registers it along with other types.
 */
#include "startup/RegisterStartupComponents.h"

#include "startup/Bootstrap.h"

namespace VLCore
{
void RegisterStartupComponents() { Bootstrap::RegisterType(); }
} // namespace VLCore
