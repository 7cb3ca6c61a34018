/*
 * Turns mouse input into presses, clicks and selection on interface controls. In each input phase
 * a pointer sample goes to HandlePointer, which finds the topmost raycastable graphic under the
 * pointer and then the control that graphic belongs to. The control where a press began is
 * remembered in m_pressed between samples, because a click needs the release to land on that same
 * control.
 */
#include "engine/ui/UiFocus.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine
{
UiFocus::UiFocus(App& app) : m_app(app)
{
    // Input first, so that its part of the input phase runs before ours and we see this frame.
    app.Service<Input>();
    // The handler and the hit test below both capture this, so the destructor has to withdraw
    // them.
    m_inputToken = app.AddPhaseHandler(App::Phase::Input, [this] {
        HandlePointer({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                       Input::MousePosition()});
    });
    Input::SetInterfaceHitTest([this](const Vector2& p) { return IsOverInterface(p); });
}

UiFocus::~UiFocus()
{
    m_app.RemovePhaseHandler(m_inputToken);
    // Looks the service up rather than requesting it, since Input may already be gone at this
    // point.
    if (m_app.FindService<Input>()) Input::SetInterfaceHitTest(nullptr);
}

UiFocus& UiFocus::Get() { return App::Current().Service<UiFocus>(); }

Selectable* UiFocus::SelectedControl() const
{
    SceneObject* o = m_selected.Get();
    return o ? o->GetComponent<Selectable>() : nullptr;
}

void UiFocus::SetSelectedObject(SceneObject* object) { m_selected.Reset(object); }

std::vector<Graphic*> UiFocus::RaycastAll(const Vector2& p) const
{
    std::vector<Graphic*> drawn = Canvas::GraphicsInDrawOrder();
    std::vector<Graphic*> hits;
    // Walks the draw order backwards, so the graphic drawn last, on top, comes first in the hits.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if ((*it)->IsRaycastable() && (*it)->ScreenRect().Contains(p.x, p.y)) hits.push_back(*it);
    return hits;
}

Graphic* UiFocus::RaycastTop(const Vector2& p) const
{
    std::vector<Graphic*> drawn = Canvas::GraphicsInDrawOrder();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if ((*it)->IsRaycastable() && (*it)->ScreenRect().Contains(p.x, p.y)) return *it;
    return nullptr;
}

Selectable* UiFocus::ControlFor(const Graphic& target)
{
    Canvas* canvas = target.GetCanvas();
    Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    for (const Transform* t = &target.GetTransform(); t; t = t->Parent())
    {
        // The nearest enabled control wins even when it is not interactable, so a disabled button
        // does not pass its press to a control above it.
        for (Selectable* s : t->Owner().GetComponents<Selectable>())
            if (s->IsActiveAndEnabled()) return s;
        // Tested after the object's own controls, so one on the root canvas's object is still
        // found but nothing higher is.
        if (root && &t->Owner() == &root->Owner()) break;
    }
    return nullptr;
}

Selectable* UiFocus::ControlAt(const Vector2& p) const
{
    Graphic* top = RaycastTop(p);
    return top ? ControlFor(*top) : nullptr;
}

void UiFocus::HandlePointer(const PointerSample& sample)
{
    if (sample.down)
    {
        // A new press forgets one whose release was never seen (the pointer left the window).
        if (Selectable* old = m_pressed.Get()) old->SetPointerState(false, false);
        m_pressed.Reset();
        Selectable* control = ControlAt(sample.position);
        // Pressing empty space or a control that is not interactable clears the selection.
        if (control && control->IsInteractable())
        {
            m_pressed.Reset(control);
            control->SetPointerState(true, true);
            SetSelectedObject(&control->Owner());
        }
        else
            SetSelectedObject(nullptr);
    }
    Selectable* pressed = m_pressed.Get();
    if (!pressed) return;
    // Compares controls, not graphics, so sliding from a button's image to its label stays inside,
    // while another control's graphic drawn on top counts as outside.
    bool inside = ControlAt(sample.position) == pressed;
    if (sample.held && !sample.up) pressed->SetPointerState(true, inside);
    if (sample.up)
    {
        // The press is cleared before the click runs, so click code sees the control released. A
        // sample with both down and up set passes through both branches and can click in one call.
        m_pressed.Reset();
        pressed->SetPointerState(false, false);
        if (inside && pressed->IsInteractable())
            App::Guard("interface click", [pressed] { pressed->OnPointerClick(); });
    }
}
} // namespace engine
