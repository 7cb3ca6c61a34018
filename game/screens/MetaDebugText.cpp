/*
 * Routes text from a static call to one component's label: a first OnEnable stores the component
 * in s_instance, and SetText looks it up on each call.
 */
#include "game/screens/MetaDebugText.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Text.h"

void MetaDebugText::RegisterType() { engine::ComponentRegistry::Instance().Register<MetaDebugText>("MetaDebugText"); }

void MetaDebugText::OnEnable()
{
    if (m_enabledOnce) return;
    m_enabledOnce = true;
    s_instance.Reset(this);
}

void MetaDebugText::SetText(const std::string& text)
{
    // Before any line became active there is nowhere to write.
    MetaDebugText* line = s_instance.Get();
    if (!line) return;
    // An object without a Text drops the message silently.
    if (engine::Text* label = line->GetComponent<engine::Text>()) label->SetText(text);
}
