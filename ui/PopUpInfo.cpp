/*
 * Registers the information pop-up and swaps in an override for its body text; an empty override
 * or an unset text reference leaves the template as it is.
 */
#include "ui/PopUpInfo.h"

#include "engine/content/ComponentRegistry.h"

namespace VLCore::UI
{
void PopUpInfo::RegisterType()
{
    auto builder = engine::ComponentRegistry::Instance()
                       .Register<PopUpInfo>("VLCore.UI.PopUpInfo")
                       .Field("m_bodyText", &PopUpInfo::m_bodyText);
    RegisterPopUpActions(builder);
}

void PopUpInfo::Init(const std::string& bodyTextOverride)
{
    if (bodyTextOverride.empty()) return;
    if (engine::Text* body = m_bodyText.Get()) body->SetText(bodyTextOverride);
}
} // namespace VLCore::UI
