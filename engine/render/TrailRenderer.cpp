/*
 * Keeps time-stamped world positions and turns them into a strip of points and widths. The
 * renderer calls PrepareFrame, which samples the position and drops old points, and then Draw,
 * which builds both lists. Widths measures ages from the last Sample, so sampling has to come
 * first.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/render/RenderBackend.h"

namespace engine
{
void TrailRenderer::RegisterType()
{
    auto builder = ComponentRegistry::Instance().Register<TrailRenderer>("TrailRenderer");
    RegisterDrawableFields(builder);
    builder.Field("m_time", &TrailRenderer::m_time)
        .Field("m_width", &TrailRenderer::m_width)
        .Field("m_endWidth", &TrailRenderer::m_endWidth)
        .Field("m_color", &TrailRenderer::m_color)
        .Field("m_minVertexDistance", &TrailRenderer::m_minVertexDistance)
        .Field("m_emitting", &TrailRenderer::m_emitting)
        .Action("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::Sample(double now)
{
    m_lastSample = now;
    // Old points go before the emission test, so a trail that stopped emitting still fades away.
    std::erase_if(m_points, [&](const Point& p) { return now - p.time > double(m_time); });
    if (!m_emitting) return;
    Vector3 here = GetTransform().Position();
    // With a spacing of 0.1 and steps of 0.04, points are kept at 0 and 0.12, not at 0.04 or 0.08.
    if (m_points.empty() || Distance(m_points.back().position, here) >= m_minVertexDistance)
        m_points.push_back(Point{here, now});
}

std::vector<Vector3> TrailRenderer::WorldPoints() const
{
    std::vector<Vector3> out;
    out.reserve(m_points.size() + 1);
    for (const Point& p : m_points) out.push_back(p.position);
    Vector3 here = GetTransform().Position();
    if (m_emitting && (out.empty() || out.back() != here)) out.push_back(here);
    return out;
}

std::vector<float> TrailRenderer::Widths() const
{
    std::vector<float> out;
    auto widthAt = [&](double time) {
        // Halfway through m_time the age is 0.5, so widths 0.3 to 0 give 0.15.
        float age = m_time > 0 ? float(std::clamp((m_lastSample - time) / double(m_time), 0.0, 1.0)) : 0.0f;
        return m_width + (m_endWidth - m_width) * age;
    };
    for (const Point& p : m_points) out.push_back(widthAt(p.time));
    // WorldPoints may have added the live position, which needs a width too, so both lists stay
    // equally long.
    if (WorldPoints().size() > m_points.size()) out.push_back(m_width);
    return out;
}

void TrailRenderer::PrepareFrame() { Sample(Time::TimeAsDouble()); }

void TrailRenderer::Draw(RenderBackend& backend)
{
    auto points = WorldPoints();
    if (points.size() >= 2) backend.DrawLine(points, Widths(), m_color * MaterialColor());
}

void TrailRenderer::OnEnable()
{
    // A trail switched back on starts afresh rather than streaking from where it was hidden.
    Clear();
    Drawable::OnEnable();
}
} // namespace engine
