#pragma once

namespace VLUserInterface
{
// Registers the screen stack, its screens and the core pop-up service's interface with the
// content loader.
void RegisterUserInterfaceComponents();
} // namespace VLUserInterface
