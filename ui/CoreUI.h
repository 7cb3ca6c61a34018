#pragma once
#include <functional>
#include <string>

#include "core/CoreUIDelegate.h"

namespace engine
{
class SceneObject;
}

namespace VLCore::UI
{
class PopUpInfo;

// The core UI service: owns the pop-up canvas (through its delegate) and shows the information
// pop-up.
class CoreUI
{
public:
    using IDelegate = CoreUIDelegate;

    void Initialise(IDelegate* del) { m_delegate = del; }
    IDelegate* Delegate() const { return m_delegate; }

    // The delegate's canvas; null without a delegate.
    engine::SceneObject* GetCanvas() const;
    // Shows the delegate's information pop-up with the callback, its body replaced by the text
    // when one is given. Without a delegate nothing happens. Returns the pop-up (null when none
    // was shown).
    PopUpInfo* ShowInfoPopUp(std::function<void()> closedCallback, const std::string& overrideBodyText);

private:
    IDelegate* m_delegate = nullptr;
};
} // namespace VLCore::UI
