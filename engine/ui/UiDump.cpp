/*
 * Builds a JSON description of the interface as it stands at the moment of the call and can write
 * it to a file. Collect walks the app's objects, keeps the active interface ones on a canvas, and
 * works in screen pixels from the bottom left until the last step, where the window mapping is
 * applied. Whether a control is reachable is put to the same UiFocus that handles real presses, so
 * the dump and the game agree on what covers what. Write adds the file handling around Collect.
 */
#include "engine/ui/UiDump.h"

#include <fstream>
#include <typeinfo>

#include "engine/camera/Screen.h"
#include "engine/loop/App.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiRect.h"

namespace engine
{
namespace
{
// Climbs from the object to its root, putting each parent's name in front, so the result reads
// root first. Siblings with the same name share a path.
std::string PathOf(const SceneObject& object)
{
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) path = t->Owner().Name() + "/" + path;
    return path;
}

bool IsInterfaceObject(const SceneObject& o)
{
    return o.GetComponent<UiRect>() || o.GetComponent<Graphic>() || o.GetComponent<Canvas>() || o.GetComponent<Selectable>();
}
} // namespace

Json UiDump::Collect(App& app, const ToWindow& toWindow)
{
    // The default flips the y axis: on a screen 1920 high, a rectangle with y 100 and height 50
    // gets its top at 1920 - 150 = 1770.
    ToWindow map = toWindow ? toWindow : [](const Rect& r) {
        return Rect{r.x, float(Screen::Height()) - (r.y + r.height), r.width, r.height};
    };
    UiFocus* focus = app.FindService<UiFocus>();
    Json out = Json::array();
    for (const auto& owned : app.Objects())
    {
        const SceneObject* o = owned.get();
        if (!o || o->IsBeingDestroyed() || !o->IsActiveInTree() || !IsInterfaceObject(*o)) continue;
        // Off a canvas there is no screen rectangle to report.
        if (!o->FindInSelfOrAncestors<Canvas>()) continue;
        Json element;
        element["path"] = PathOf(*o);
        Json types = Json::array();
        for (const auto& c : o->Components())
        {
            const Component& component = *c;
            std::string name = ComponentRegistry::Instance().NameOf(component);
            // A type the registry has no name for still appears, under the compiler's own type
            // name, which differs between toolchains.
            types.push_back(name.empty() ? std::string(typeid(component).name()) : name);
        }
        element["components"] = types;
        if (const Text* text = o->GetComponent<Text>(); text && text->IsActiveAndEnabled())
            element["text"] = text->VisibleText();
        Rect screen = UiRect::ScreenRectOf(o->GetTransform());
        // A root canvas takes its rectangle from the canvas itself, in canvas units, so the scale
        // factor turns it into pixels.
        if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        {
            float s = canvas->ScaleFactor();
            Rect root = canvas->RootRect();
            screen = Rect{root.x * s, root.y * s, root.width * s, root.height * s};
        }
        Rect w = map(screen);
        element["rect"] = {{"x", w.x}, {"y", w.y}, {"width", w.width}, {"height", w.height}};
        bool takes = false;
        for (const Graphic* g : o->GetComponents<Graphic>()) takes = takes || g->IsRaycastable();
        element["takesPresses"] = takes;
        const Selectable* control = o->GetComponent<Selectable>();
        bool interactable = control && control->IsInteractable();
        element["interactable"] = interactable;
        bool reachable = false;
        if (interactable && focus)
        {
            // The centre comes from the unmapped rectangle because RaycastTop expects screen
            // pixels from the bottom left, not window pixels.
            Vector2 centre(screen.x + screen.width / 2, screen.y + screen.height / 2);
            const Graphic* top = focus->RaycastTop(centre);
            // The topmost graphic may be a child, such as a button's label; ControlFor climbs from
            // it to the control, so the button still counts as reachable.
            reachable = top && UiFocus::ControlFor(*top) == control;
        }
        element["reachable"] = reachable;
        out.push_back(std::move(element));
    }
    return out;
}

bool UiDump::Write(App& app, const std::filesystem::path& file, std::string& error, const ToWindow& toWindow)
{
    Json dump = Collect(app, toWindow);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream)
    {
        error = "cannot write \"" + file.string() + "\"";
        return false;
    }
    stream << dump.dump(2) << '\n';
    // Closing flushes what is still buffered, so a write that fails only then shows in the test
    // below.
    stream.close();
    if (!stream)
    {
        error = "writing \"" + file.string() + "\" failed";
        return false;
    }
    return true;
}
} // namespace engine
