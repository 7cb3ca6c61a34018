/*
 * Publishes the counts at EndFrame, so LastFrame never shows a half-counted frame.
 */
#include "engine/render/NullRenderBackend.h"

namespace engine
{
void NullRenderBackend::BeginFrame(const RenderView& view) { m_current = FrameStats{}; }

void NullRenderBackend::EndFrame()
{
    m_last = m_current;
    ++m_frames;
}
} // namespace engine
