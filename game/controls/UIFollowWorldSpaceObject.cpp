/*
 * Keeps an interface element over a world object by converting the target's position to canvas
 * coordinates. The first OnEnable finds a canvas if none is set and places the element once; after
 * that OnLateUpdate places it again each frame while m_follow is set. With m_follow off, it moves
 * only when Place is called.
 */
#include "game/controls/UIFollowWorldSpaceObject.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/device/Log.h"
#include "engine/ui/Canvas.h"
#include "game/controls/CanvasPositioningExtensions.h"
#include "ui/ScreenManager.h"

void UIFollowWorldSpaceObject::OnEnable()
{
    if (m_placedOnce) return;
    // Set before the target is checked, so an enable without a target also uses up the single
    // placement; a target given later is picked up by OnLateUpdate or a direct call to Place.
    m_placedOnce = true;
    if (!m_canvas)
        if (auto* screens = VLUserInterface::ScreenManager::Instance()) m_canvas.Reset(screens->GetCanvas());
    if (!m_followTarget)
    {
        // Outside what the component is for; it waits for a target instead of failing.
        engine::Log::Warning("UIFollowWorldSpaceObject \"" + Name() + "\" was enabled without a target");
        return;
    }
    Place();
}

// After the frame's movement, so the element sits where the target is drawn.
void UIFollowWorldSpaceObject::OnLateUpdate()
{
    if (m_follow && m_followTarget && m_canvas) Place();
}

void UIFollowWorldSpaceObject::Place()
{
    engine::SceneObject* target = m_followTarget.Get();
    engine::Canvas* canvas = m_canvas.Get();
    // Place is public and can be called before either reference is set, in which case the element
    // stays where it is.
    if (!target || !canvas) return;
    const engine::Vector3 p =
        CanvasPositioningExtensions::WorldToCanvasPosition(*canvas, target->GetTransform().Position());
    GetTransform().SetLocalPosition(engine::Vector3(p.x + m_offset.x, p.y + m_offset.y, 0));
}

void UIFollowWorldSpaceObject::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<UIFollowWorldSpaceObject>("UIFollowWorldSpaceObject")
        .Field("m_followTarget", &UIFollowWorldSpaceObject::m_followTarget)
        .Field("m_canvas", &UIFollowWorldSpaceObject::m_canvas)
        .Field("m_follow", &UIFollowWorldSpaceObject::m_follow)
        .Field("m_offset", &UIFollowWorldSpaceObject::m_offset);
}
