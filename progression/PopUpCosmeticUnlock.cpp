/*
 * Presents the cosmetic given to Config and settles what becomes of it. The close button awards it
 * when awardOnClose was set, the skip button marks it as skipped, and with autoClose a routine
 * awards it, runs the callback and closes after CLOSED_DELAY. Config must come first, since these
 * exits use the clientID it copies.
 */
#include "progression/PopUpCosmeticUnlock.h"

#include "engine/content/ComponentRegistry.h"
#include "progression/CosmeticManager.h"

namespace VLGameplay
{
void PopUpCosmeticUnlock::RegisterType()
{
    auto type = engine::ComponentRegistry::Instance()
                     .Register<PopUpCosmeticUnlock>("VLGameplay.PopUpCosmeticUnlock")
                     .Field("m_displayImage", &PopUpCosmeticUnlock::m_displayImage)
                     .Field("m_displayName", &PopUpCosmeticUnlock::m_displayName)
                     .Action("OnCloseButtonPressed", &PopUpCosmeticUnlock::OnCloseButtonPressed)
                     .Action("OnSkipButtonPressed", &PopUpCosmeticUnlock::OnSkipButtonPressed);
    RegisterPopUpActions(type);
}

void PopUpCosmeticUnlock::Config(const CosmeticData& unlockData, Callback closeCallback, bool autoClose, bool awardOnClose)
{
    m_unlockData = unlockData;
    m_autoAwardUnlock = awardOnClose;
    m_closeCallback = std::move(closeCallback);
    if (m_displayImage) m_displayImage->SetSprite(m_unlockData.displayImage);
    if (m_displayName) m_displayName->SetText(m_unlockData.localKey);
    if (autoClose) StartRoutine(DelayClosed());
}

void PopUpCosmeticUnlock::OnCloseButtonPressed()
{
    TryAwardPrize();
    Close();
}

void PopUpCosmeticUnlock::OnSkipButtonPressed()
{
    // This path does not go through TryAwardPrize, so the award flag has no effect on it.
    if (CosmeticManager* cosmetics = CosmeticManager::Instance()) cosmetics->SkipItemWithClientID(m_unlockData.clientID);
    Close();
}

void PopUpCosmeticUnlock::TryAwardPrize()
{
    // With awardOnClose false, both the close button and the timer close the pop-up without
    // unlocking anything.
    if (!m_autoAwardUnlock) return;
    if (CosmeticManager* cosmetics = CosmeticManager::Instance()) cosmetics->UnlockItemWithClientID(m_unlockData.clientID, true);
}

engine::Routine PopUpCosmeticUnlock::DelayClosed()
{
    co_await engine::WaitSeconds{CLOSED_DELAY};
    // The award comes before the callback, so the callback runs with the unlock already requested
    // and the pop-up not yet closed.
    TryAwardPrize();
    if (m_closeCallback) m_closeCallback();
    Close();
}
} // namespace VLGameplay
