#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// A debug text line: SetText writes into the UI text on the object of the last MetaDebugText
// that became active for the first time. Switching an older line off and on again does not take
// the output back from a newer one.
class MetaDebugText : public engine::Component
{
public:
    static void RegisterType();

    void OnEnable() override;
    static void SetText(const std::string& text);

private:
    static inline engine::Ref<MetaDebugText> s_instance;
    bool m_enabledOnce = false;
};
