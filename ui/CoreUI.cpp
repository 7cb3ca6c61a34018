/*
 * Forwards canvas lookups to the delegate and records pop-up requests made while one is set; a
 * newer request replaces the stored body text and callback.
 */
#include "ui/CoreUI.h"

#include "engine/device/Log.h"

namespace VLCore::UI
{
engine::SceneObject* CoreUI::GetCanvas() const { return m_delegate ? m_delegate->GetCanvas() : nullptr; }

void CoreUI::ShowInfoPopUp(std::function<void()> closedCallback, const std::string& overrideBodyText)
{
    if (!m_delegate) return;
    ++m_infoPopUpRequests;
    m_lastInfoBodyText = overrideBodyText;
    m_pendingClosedCallback = std::move(closedCallback);
    engine::Log::Info("core UI: information pop-up \"" + m_delegate->GetInfoPopUp() + "\" requested");
}
} // namespace VLCore::UI
