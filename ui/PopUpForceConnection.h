#pragma once
#include "ui/PopUpBase.h"

namespace VLCore::UI
{
// A pop-up that stays until the device has a connection again: it checks once a second and
// closes when the device is out of airplane mode. The back press does not close it.
class PopUpForceConnection : public PopUpBase
{
public:
    static constexpr float CHECK_TIME = 1.0f;

    bool AllowHardBackButtonPress() override { return false; }
    void OnUpdate() override;

    static void RegisterType();

private:
    float m_timer = 1.0f;
};
} // namespace VLCore::UI
