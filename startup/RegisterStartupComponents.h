#pragma once

namespace VLCore
{
// Registers the start-up component with the content loader.
void RegisterStartupComponents();
} // namespace VLCore
