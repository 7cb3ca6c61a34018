#pragma once
#include "engine/loop/Event.h"

namespace VLCore::UI
{
// The interface framework's own notifications: each carries the number of pop-ups open after
// the change. Raising one nobody listens to does nothing.
class UIEvents
{
public:
    static inline engine::Event<int> PopUpShown;
    static inline engine::Event<int> PopUpClosed;

    static void SendPopUpShown(int totalActivePopUps) { PopUpShown.Raise(totalActivePopUps); }
    static void SendPopUpClosed(int totalActivePopUps) { PopUpClosed.Raise(totalActivePopUps); }
};
} // namespace VLCore::UI
