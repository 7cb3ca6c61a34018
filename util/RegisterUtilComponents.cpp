/*
 * Registers the utility components in one call, so their type names are known to the content
 * registry before content uses them.
 */
#include "util/RegisterUtilComponents.h"

#include "util/CameraAutoFit.h"
#include "util/ExecuteOnContact.h"
#include "util/KillMePlease.h"
#include "util/TextWriter.h"

namespace VLGameplay
{
void RegisterUtilComponents()
{
    CameraAutoFit::RegisterType();
    KillMePlease::RegisterType();
    ExecuteOnContact::RegisterType();
    TextWriter::RegisterType();
}
} // namespace VLGameplay
