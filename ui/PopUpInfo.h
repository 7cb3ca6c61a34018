#pragma once
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "ui/PopUpBase.h"

namespace VLCore::UI
{
// The core information pop-up: a message with a close control.
class PopUpInfo : public PopUpBase
{
public:
    // A text that is neither empty nor missing replaces the template's own body text.
    void Init(const std::string& bodyTextOverride);

    static void RegisterType();

    // Authored.
    engine::Ref<engine::Text> m_bodyText;
};
} // namespace VLCore::UI
