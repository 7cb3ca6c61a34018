#pragma once
#include <vector>

#include "engine/loop/App.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine
{
class Graphic;
class Selectable;

// The interface's event handling for one run: which control is selected, which one the pointer
// holds, and where presses land. A press goes to the topmost raycast target under the pointer
// (canvases by sorting layer and order, then children over parents and later siblings over
// earlier ones); the control that takes it is the nearest one at or above that target. An
// interactable control is selected as the press begins and clicked when the press ends over
// it; a press anywhere else clears the selection. It reads the primary pointer from Input in
// the input phase, and tells Input which presses land on the interface, so those never reach
// the world's colliders.
class UiFocus : public AppService
{
public:
    // One frame of the primary pointer: went down, is held, went up; position in pixels from
    // the bottom-left of the screen.
    struct PointerSample
    {
        bool down = false;
        bool held = false;
        bool up = false;
        Vector2 position{0, 0};
    };

    explicit UiFocus(App& app);
    ~UiFocus() override;

    // The current run's instance.
    static UiFocus& Get();

    SceneObject* SelectedObject() const { return m_selected.Get(); }
    // The control on the selected object, if it still carries one.
    Selectable* SelectedControl() const;
    void SetSelectedObject(SceneObject* object);
    Selectable* PressedControl() const { return m_pressed.Get(); }

    // Raycast targets under a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(const Vector2& screenPoint) const;
    Graphic* RaycastTop(const Vector2& screenPoint) const;
    // Whether a press here lands on the interface (and so must not reach the world).
    bool IsOverInterface(const Vector2& screenPoint) const { return RaycastTop(screenPoint) != nullptr; }
    // The control that a press on this graphic goes to: the nearest one at or above it.
    static Selectable* ControlFor(const Graphic& target);

    // Feeds one frame of pointer state; the input phase does this with what Input read.
    void HandlePointer(const PointerSample& sample);

private:
    Selectable* ControlAt(const Vector2& screenPoint) const;
    App& m_app;
    int m_inputToken = 0;
    Ref<SceneObject> m_selected;
    Ref<Selectable> m_pressed;
};
} // namespace engine
