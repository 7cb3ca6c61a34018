#pragma once
#include "engine/scene/Component.h"

namespace VLUserInterface
{
// The settings button of a screen: a press opens the settings pop-up.
class SettingsButton : public engine::Component
{
public:
    void OnPress() override;

    static void RegisterType();
};
} // namespace VLUserInterface
