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
    // Without a delegate nothing happens. Pop-ups are not part of this build yet: the request is
    // counted and logged, and the callback is kept for the pop-up to call when it closes.
    void ShowInfoPopUp(std::function<void()> closedCallback, const std::string& overrideBodyText);
    int InfoPopUpRequests() const { return m_infoPopUpRequests; }
    const std::string& LastInfoBodyText() const { return m_lastInfoBodyText; }

private:
    IDelegate* m_delegate = nullptr;
    int m_infoPopUpRequests = 0;
    std::string m_lastInfoBodyText;
    std::function<void()> m_pendingClosedCallback;
};
} // namespace VLCore::UI
