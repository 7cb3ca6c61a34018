#pragma once
#include <cstdint>

#include "engine/render/RenderBackend.h"

namespace engine
{
// The headless back end: draws nothing, counts what it was asked to draw.
class NullRenderBackend : public RenderBackend
{
public:
    struct FrameStats
    {
        int meshes = 0;
        int lines = 0;
        int particles = 0;
    };

    bool NeedsPlacement() const override { return false; }
    void BeginFrame(const RenderView& view) override;
    void DrawMesh(PrimitiveMesh mesh, const Matrix4& model, const Color& color) override { ++m_current.meshes; }
    void DrawLine(const std::vector<Vector3>& points, const std::vector<float>& widths, const Color& color) override
    {
        ++m_current.lines;
    }
    void DrawParticles(const std::vector<ParticleVertex>& particles) override
    {
        m_current.particles += int(particles.size());
    }
    void EndFrame() override;

    // What the last finished frame held.
    const FrameStats& LastFrame() const { return m_last; }
    int64_t FramesRendered() const { return m_frames; }

private:
    FrameStats m_current, m_last;
    int64_t m_frames = 0;
};
} // namespace engine
