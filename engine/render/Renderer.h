#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/App.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/RefList.h"

namespace engine
{
class Drawable;

// Draws the run's frame in the Render phase: every enabled drawable on an active object (trails
// and particles first take their step), then the overlay passes (the interface) in their order,
// between the back end's BeginFrame and EndFrame. The back end is the null one until the
// platform installs another; the view comes from the view source the camera system sets.
class Renderer : public AppService
{
public:
    explicit Renderer(App& app);

    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& Backend() { return *m_backend; }

    using ViewSource = std::function<RenderView()>;
    void SetViewSource(ViewSource source) { m_viewSource = std::move(source); }
    RenderView CurrentView() const;

    using OverlayPass = std::function<void(RenderBackend&)>;
    // Runs after the scene's draws, lower order first (equal orders in the order added).
    // Returns a token for RemoveOverlayPass.
    int AddOverlayPass(OverlayPass pass, int order = 0);
    void RemoveOverlayPass(int token);

    void Add(Drawable& drawable);
    void Remove(Drawable& drawable);

    // One frame; the Render phase calls it.
    void RenderFrame();

private:
    struct Overlay
    {
        int token;
        int order;
        OverlayPass pass;
    };
    std::unique_ptr<RenderBackend> m_backend;
    ViewSource m_viewSource;
    RefList<Drawable> m_drawables;
    // Replaced as a whole on a change, so a frame walks its passes without copying them.
    std::shared_ptr<const std::vector<Overlay>> m_overlays = std::make_shared<const std::vector<Overlay>>();
    int m_nextToken = 1;
};
} // namespace engine
