#pragma once
#include <functional>

#include "engine/loop/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CosmeticData.h"
#include "ui/PopUpBase.h"

namespace VLGameplay
{
// Presents one cosmetic (its picture and name) and unlocks it when it closes, if asked to.
// The device's back key does not close it.
class PopUpCosmeticUnlock : public VLCore::UI::PopUpBase
{
public:
    static constexpr float CLOSED_DELAY = 2.0f;
    static constexpr const char* RESOURCE_PATH = "Prefabs/Popups/PopUpCosmeticUnlock";

    static void RegisterType();

    void Config(const CosmeticData& unlockData, Callback closeCallback, bool autoClose, bool awardOnClose);
    void OnCloseButtonPressed();
    // The second control of the game's offer: the player passes the cosmetic over. It is
    // skipped (seen, not owned) and the pop-up closes without awarding it.
    void OnSkipButtonPressed();
    void TryAwardPrize();
    bool AllowHardBackButtonPress() override { return false; }

    const CosmeticData& UnlockData() const { return m_unlockData; }

    engine::Ref<engine::Image> m_displayImage;
    engine::Ref<engine::Text> m_displayName;

private:
    engine::Routine DelayClosed();

    Callback m_closeCallback;
    bool m_autoAwardUnlock = false;
    CosmeticData m_unlockData;
};
} // namespace VLGameplay
