#include "util/RegisterUtilComponents.h"

#include "util/CameraAutoFit.h"

namespace VLGameplay
{
void RegisterUtilComponents() { CameraAutoFit::RegisterType(); }
} // namespace VLGameplay
