#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/camera/Screen.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/loop/App.h"
#include "engine/scene/RefList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiScaler.h"

namespace engine
{
namespace
{
// The enabled canvases, so that finding the interface's draw order each frame does not search
// every object of the run.
struct LiveCanvases : AppService
{
    explicit LiveCanvases(App&) {}
    RefList<Canvas> canvases;
};

// Collects the graphics of one sorting batch in draw order: an object's own graphics, then its
// children's in sibling order. A canvas below with its own sorting, and a switched-off one, are
// left out (the first forms a batch of its own, the second draws nothing).
void CollectBatch(const SceneObject& object, const Canvas& head, std::vector<Graphic*>& out)
{
    if (!object.IsActiveInTree()) return;
    if (Canvas* c = object.GetComponent<Canvas>(); c && c != &head && (!c->Enabled() || c->OverrideSorting())) return;
    object.ForEachComponent<Graphic>([&](Graphic& g) {
        if (g.IsActiveAndEnabled()) out.push_back(&g);
    });
    for (Transform* child : object.GetTransform().Children()) CollectBatch(child->Owner(), head, out);
}
} // namespace

bool Canvas::IsRootCanvas() const
{
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->Owner().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() const
{
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (Canvas* c = t->Owner().GetComponent<Canvas>()) root = c;
    return root;
}

UiScaler* Canvas::Scaler() const { return RootCanvas()->GetComponent<UiScaler>(); }

float Canvas::ScaleFactor() const
{
    UiScaler* scaler = Scaler();
    return scaler ? scaler->ScaleFactor(ScreenSize()) : 1.0f;
}

Rect Canvas::RootRect() const
{
    Vector2 screen = ScreenSize();
    float s = ScaleFactor();
    return Rect{0, 0, screen.x / s, screen.y / s};
}

Vector2 Canvas::ScreenSize() { return Vector2(float(Screen::Width()), float(Screen::Height())); }

std::vector<Graphic*> Canvas::GraphicsInDrawOrder()
{
    std::vector<Canvas*> heads;
    if (auto* live = App::Current().FindService<LiveCanvases>())
    {
        const RefList<Canvas>::Pass pass(live->canvases);
        pass.ForEach([&](Canvas& c) {
            const SceneObject& o = c.Owner();
            if (c.IsActiveAndEnabled() && !o.IsBeingDestroyed() && o.IsActiveInTree() &&
                (c.IsRootCanvas() || c.OverrideSorting()))
                heads.push_back(&c);
        });
    }
    // Equal layer and order keep the order the canvases were made in (objects, then components,
    // are numbered as they are made).
    std::sort(heads.begin(), heads.end(), [](const Canvas* a, const Canvas* b) {
        if (a->SortingLayer() != b->SortingLayer()) return a->SortingLayer() < b->SortingLayer();
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        if (a->Owner().InstanceId() != b->Owner().InstanceId()) return a->Owner().InstanceId() < b->Owner().InstanceId();
        return a->InstanceId() < b->InstanceId();
    });
    std::vector<Graphic*> out;
    for (Canvas* head : heads) CollectBatch(head->Owner(), *head, out);
    return out;
}

// Presses on a canvas need the interface's pointer handling running in this app.
void Canvas::OnEnable()
{
    App::Current().Service<UiFocus>();
    App::Current().Service<LiveCanvases>().canvases.Add(*this);
}

void Canvas::OnDisable()
{
    if (App::HasCurrent())
        if (auto* live = App::Current().FindService<LiveCanvases>()) live->canvases.Remove(*this);
}

void Canvas::RegisterType()
{
    ComponentRegistry::Instance()
        .Register<Canvas>("Canvas")
        .Field("m_sortingLayer", &Canvas::m_sortingLayer)
        .Field("m_sortingOrder", &Canvas::m_sortingOrder)
        .Field("m_overrideSorting", &Canvas::m_overrideSorting);
}
} // namespace engine
