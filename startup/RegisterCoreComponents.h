#pragma once

namespace VLCore
{
// Registers the core framework's component types with the content loader.
void RegisterCoreComponents();
} // namespace VLCore
