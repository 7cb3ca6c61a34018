#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "ui/PopUpBase.h"

namespace VLGameplay
{
// Offers the coins earned while the app was away; its continue button pays them into the bank.
class OfflineEarningsPopUp : public VLCore::UI::PopUpBase
{
public:
    static constexpr const char* PATH = "Prefabs/Popups/OfflineEarningsPopUp";
    static void RegisterType();

    static bool IsShowing() { return s_isShowing; }
    // Opens the pop-up and configures it; null (with a log line) without a pop-up canvas.
    static OfflineEarningsPopUp* Open(int time, float earningsPerMinute);

    void OnCreate() override;
    void OnDestroy() override;

    // Whole minutes of time (seconds) at the rounded rate; shows the amount.
    void Configure(int time, float earningsPerMinute);
    void OnContinueButtonPressed();
    int32_t Amount() const { return m_amount; }

    engine::Ref<engine::Text> m_amountUI;
    std::string m_earnedAmountFormat = "#,##0";
    std::string m_symbol = "$";

private:
    int32_t m_amount = 0;
    bool m_collected = false;
    static inline bool s_isShowing = false;
};
} // namespace VLGameplay
