#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "ui/CoreUI.h"

namespace VLCore::UI
{
// The scene's provider of the core UI: the pop-up templates and the canvas they are shown on.
class CoreUIInterface : public engine::Component, public CoreUI::IDelegate
{
public:
    std::string GetInfoPopUp() const override { return m_infoPopUp; }
    std::string GetForceConnectionPopUp() const override { return m_forceConnectionPopUp; }
    engine::SceneObject* GetCanvas() const override { return m_canvas.Get(); }
    std::string GetDebugMenu() const { return m_debugMenu; }

    static void RegisterType();

    // Authored: template resource paths and the canvas object.
    std::string m_debugMenu;
    std::string m_infoPopUp;
    std::string m_forceConnectionPopUp;
    engine::Ref<engine::SceneObject> m_canvas;
};
} // namespace VLCore::UI
