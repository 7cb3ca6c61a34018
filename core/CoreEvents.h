#pragma once
#include "engine/loop/Event.h"

namespace VLCore
{
namespace UI
{
class PopUpBase;
}

// The framework's own static notifications. Raising one nobody listens to does nothing.
class CoreEvents
{
public:
    static inline engine::Event<> SystemBackPressed;
    static inline engine::Event<UI::PopUpBase*> PopupShown;
    static inline engine::Event<UI::PopUpBase*> PopupClosed;
    // First and last of the pause listeners; the save store is written between them.
    static inline engine::Event<bool> HighPriorityPause;
    static inline engine::Event<bool> LowPriorityPause;
    static inline engine::Event<> HighPriorityQuit;
    static inline engine::Event<> LowPriorityQuit;
    static inline engine::Event<> newPlayRecorded;

    static void SendSystemBackPressed() { SystemBackPressed.Raise(); }
    static void SendPopupShown(UI::PopUpBase* popup) { PopupShown.Raise(popup); }
    static void SendPopupClosed(UI::PopUpBase* popup) { PopupClosed.Raise(popup); }
    static void SendHighPriorityPause(bool paused) { HighPriorityPause.Raise(paused); }
    static void SendLowPriorityPause(bool paused) { LowPriorityPause.Raise(paused); }
    static void SendHighPriorityQuit() { HighPriorityQuit.Raise(); }
    static void SendLowPriorityQuit() { LowPriorityQuit.Raise(); }
    static void SendNewPlayRecorded() { newPlayRecorded.Raise(); }
};
} // namespace VLCore
