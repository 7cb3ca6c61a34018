/*
 * Gives null answers until a delegate is set; from then on the delegate supplies the canvas and
 * the template path from which PopUpBase builds the pop-up.
 */
#include "ui/CoreUI.h"

#include "ui/PopUpBase.h"
#include "ui/PopUpInfo.h"

namespace VLCore::UI
{
engine::SceneObject* CoreUI::GetCanvas() const { return m_delegate ? m_delegate->GetCanvas() : nullptr; }

PopUpInfo* CoreUI::ShowInfoPopUp(std::function<void()> closedCallback, const std::string& overrideBodyText)
{
    if (!m_delegate) return nullptr;
    PopUpInfo* popup = PopUpBase::ShowPopup<PopUpInfo>(m_delegate->GetInfoPopUp(), std::move(closedCallback));
    if (popup) popup->Init(overrideBodyText);
    return popup;
}
} // namespace VLCore::UI
