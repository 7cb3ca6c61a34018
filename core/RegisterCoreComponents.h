#pragma once

namespace VLCore
{
// Registers the core's component types (device settings, the save store's bucket provider) with
// the content loader.
void RegisterCoreComponents();
} // namespace VLCore
