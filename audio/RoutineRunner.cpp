/*
 * Ties the type to the string VLAudio.RoutineRunner in the shared component registry.
 */
#include "audio/RoutineRunner.h"

#include "engine/content/ComponentRegistry.h"

namespace VLAudio
{
void RoutineRunner::RegisterType() { engine::ComponentRegistry::Instance().Register<RoutineRunner>("VLAudio.RoutineRunner"); }
} // namespace VLAudio
