/*
 * Switches the debug logger on for the analytics subsystem whenever an object is constructed.
 */
#include "core/UnversionedClass.h"

#include "core/Debugger.h"
#include "core/SharedSystems.h"

namespace VLCore
{
UnversionedClass::UnversionedClass() { InitDebuggers(); }

void UnversionedClass::InitDebuggers() { Debugger::SetLoggingEnabled(true, SharedSystems::ANALYTICS); }
} // namespace VLCore
