/*
 * Polls the mouse button each frame and raises Input when a press begins on this element and when
 * it ends. m_pressHere remembers that this area took the press, while the static s_pressed is
 * shared by all areas, so an area on a new screen can finish a press begun on another.
 */
#include "progression/TouchArea.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFocus.h"

namespace VLGameplay
{
void TouchArea::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<TouchArea>("VLGameplay.TouchArea")
        .Field("m_workInScreenTransition", &TouchArea::m_workInScreenTransition);
}

// A child graphic may cover the element, so a hit on any descendant counts as well. Anything else
// on top blocks the press.
bool TouchArea::PressLandsHere() const
{
    engine::Graphic* top = engine::UiFocus::Get().RaycastTop(engine::Input::MousePosition());
    return top && (&top->Owner() == &Owner() || top->GetTransform().IsChildOf(GetTransform()));
}

void TouchArea::OnUpdate()
{
    if (engine::Input::GetMouseButtonDown(0) && PressLandsHere())
    {
        m_pressHere = true;
        s_pressed = true;
        SendInputEvent(PressType::DOWN);
    }
    else if (engine::Input::GetMouseButtonUp(0) && m_pressHere)
    {
        // The release counts wherever the pointer is by then. Both flags change before the event
        // so that handlers calling Pressed() get the new state.
        m_pressHere = false;
        s_pressed = false;
        SendInputEvent(PressType::UP);
    }
    else if (m_workInScreenTransition && s_pressed && engine::Input::GetMouseButtonUp(0))
    {
        s_pressed = false;
        SendInputEvent(PressType::UP);
        m_workInScreenTransition = false;
    }
}
} // namespace VLGameplay
