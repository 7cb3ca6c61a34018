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
    auto at = std::upper_bound(m_overlays.begin(), m_overlays.end(), order,
                               [](int o, const Overlay& e) { return o < e.order; });
    m_overlays.insert(at, Overlay{token, order, std::move(pass)});
    return token;
}

void Renderer::RemoveOverlayPass(int token)
{
    std::erase_if(m_overlays, [token](const Overlay& o) { return o.token == token; });
}

void Renderer::Add(Drawable& drawable)
{
    for (auto& d : m_drawables)
        if (d.Get() == &drawable) return;
    m_drawables.emplace_back(&drawable);
}

void Renderer::Remove(Drawable& drawable)
{
    std::erase_if(m_drawables, [&](const Ref<Drawable>& d) { return !d || d.Get() == &drawable; });
}

void Renderer::RenderFrame()
{
    std::vector<Ref<Drawable>> drawables = m_drawables;
    for (auto& ref : drawables)
        if (Drawable* d = ref.Get(); d && d->IsActiveAndEnabled()) App::Guard("PrepareFrame", [&] { d->PrepareFrame(); });
    m_backend->BeginFrame(CurrentView());
    for (auto& ref : drawables)
        if (Drawable* d = ref.Get(); d && d->IsDrawn()) App::Guard("Draw", [&] { d->Draw(*m_backend); });
    std::vector<Overlay> overlays = m_overlays;
    for (auto& o : overlays) App::Guard("overlay pass", [&] { o.pass(*m_backend); });
    m_backend->EndFrame();
    std::erase_if(m_drawables, [](const Ref<Drawable>& d) { return !d; });
}
} // namespace engine
