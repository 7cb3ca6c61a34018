#pragma once

namespace VLUserInterface
{
// Registers the screen stack, its screens, the pop-ups with their animator and the interface
// helpers with the content loader, and tells the session report which objects are pop-ups.
void RegisterUserInterfaceComponents();
} // namespace VLUserInterface
