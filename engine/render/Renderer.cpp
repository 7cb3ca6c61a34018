#include "engine/render/Renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Drawable.h"
#include "engine/render/NullRenderBackend.h"

namespace engine
{
Renderer::Renderer(App& app) : m_backend(std::make_unique<NullRenderBackend>())
{
    app.AddPhaseHandler(App::Phase::Render, [this] { RenderFrame(); });
}

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend)
{
    m_backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

RenderView Renderer::CurrentView() const
{
    if (m_viewSource) return m_viewSource();
    // Without a camera: a portrait view from above and behind the origin.
    RenderView view;
    view.position = Vector3(0, 10, -10);
    view.view = glm::lookAt(view.position, Vector3(0, 0, 0), Vector3(0, 1, 0));
    view.projection = glm::perspective(60.0f * Deg2Rad, float(view.pixelWidth) / float(view.pixelHeight), 0.3f, 1000.0f);
    return view;
}

int Renderer::AddOverlayPass(OverlayPass pass, int order)
{
    int token = m_nextToken++;
    auto next = std::make_shared<std::vector<Overlay>>(*m_overlays);
    auto at = std::upper_bound(next->begin(), next->end(), order, [](int o, const Overlay& e) { return o < e.order; });
    next->insert(at, Overlay{token, order, std::move(pass)});
    m_overlays = std::move(next);
    return token;
}

void Renderer::RemoveOverlayPass(int token)
{
    auto next = std::make_shared<std::vector<Overlay>>(*m_overlays);
    std::erase_if(*next, [token](const Overlay& o) { return o.token == token; });
    m_overlays = std::move(next);
}

void Renderer::Add(Drawable& drawable) { m_drawables.Add(drawable); }

void Renderer::Remove(Drawable& drawable) { m_drawables.Remove(drawable); }

void Renderer::RenderFrame()
{
    // Both walks see the drawables there were when the frame began, whatever their callbacks
    // enable or disable meanwhile.
    const RefList<Drawable>::Pass pass(m_drawables);
    pass.ForEach([](Drawable& d) {
        if (d.IsActiveAndEnabled()) App::GuardCall("PrepareFrame", [&] { d.PrepareFrame(); });
    });
    m_backend->BeginFrame(CurrentView());
    pass.ForEach([this](Drawable& d) {
        if (d.IsDrawn()) App::GuardCall("Draw", [&] { d.Draw(*m_backend); });
    });
    // A pass may add or remove passes; this frame runs the ones there were when it began.
    const std::shared_ptr<const std::vector<Overlay>> overlays = m_overlays;
    for (const Overlay& o : *overlays) App::GuardCall("overlay pass", [&] { o.pass(*m_backend); });
    m_backend->EndFrame();
}
} // namespace engine
