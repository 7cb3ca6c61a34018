/*
 * Turns the events polled from the pointer source into button state once per frame and sends
 * primary presses to the object under the pointer. The static queries read the current App's
 * instance and answer false or the origin when no App exists. The setters and Source() go through
 * Current(), so they need a running App.
 */
#include "engine/input/Input.h"

#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"

namespace engine
{
namespace
{
bool ValidButton(int button) { return button >= 0 && button < Input::BUTTONS; }
Input* Live() { return App::HasCurrent() ? &Input::Current() : nullptr; }
} // namespace

Input::Input(App& app) : m_app(app)
{
    m_phaseToken = app.AddPhaseHandler(App::Phase::Input, [this] { Sample(); });
}

Input::~Input() { m_app.RemovePhaseHandler(m_phaseToken); }

Input& Input::Current() { return App::Current().Service<Input>(); }

bool Input::GetMouseButtonDown(int button)
{
    const Input* in = Live();
    return in && ValidButton(button) && in->m_down[size_t(button)];
}

bool Input::GetMouseButton(int button)
{
    const Input* in = Live();
    return in && ValidButton(button) && in->m_held[size_t(button)];
}

bool Input::GetMouseButtonUp(int button)
{
    const Input* in = Live();
    return in && ValidButton(button) && in->m_up[size_t(button)];
}

Vector2 Input::MousePosition()
{
    const Input* in = Live();
    return in ? in->m_position : Vector2(0);
}

void Input::SetSource(std::shared_ptr<PointerSource> source) { Current().m_source = std::move(source); }

std::shared_ptr<PointerSource> Input::Source() { return Current().m_source; }

void Input::SetInterfaceHitTest(std::function<bool(const Vector2&)> hitTest)
{
    Current().m_interfaceHitTest = std::move(hitTest);
}

void Input::Sample()
{
    // Edges last one frame; clearing them before the source check keeps old ones from lingering
    // once the source is removed.
    m_down.fill(false);
    m_up.fill(false);
    if (!m_source) return;
    m_events.clear();
    m_source->Poll(m_events);
    for (const PointerEvent& e : m_events)
    {
        m_position = e.position;
        if (e.kind == PointerEvent::Kind::Move || !ValidButton(e.button)) continue;
        const size_t b = size_t(e.button);
        if (e.kind == PointerEvent::Kind::Press && !m_held[b])
        {
            // A second press of a held button is ignored. A press and release in one poll leave
            // down and up both true and held false, so a quick click is not lost.
            m_held[b] = m_down[b] = true;
            if (e.button == 0) RoutePress(e.position);
        }
        else if (e.kind == PointerEvent::Kind::Release && m_held[b])
        {
            m_held[b] = false;
            m_up[b] = true;
        }
    }
}

void Input::RoutePress(const Vector2& position)
{
    if (m_interfaceHitTest)
    {
        bool onInterface = false;
        App::GuardCall("interface hit test", [&] { onInterface = m_interfaceHitTest(position); });
        if (onInterface) return;
    }
    Camera* camera = Camera::Main();
    if (!camera) return;
    auto hit = Physics::Raycast(camera->RayFromScreen(position));
    if (!hit) return;
    // Held by Ref because an OnPress may destroy other components or change the owner's list; each
    // is looked up again just before its call.
    std::vector<Ref<Component>> receivers;
    for (auto& c : hit->collider->Owner().Components()) receivers.emplace_back(c.get());
    for (auto& r : receivers)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) App::GuardCall("OnPress", [&] { c->OnPress(); });
}
} // namespace engine
