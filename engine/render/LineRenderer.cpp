/*
 * Turns a stored list of points into one strip for the back end. Draw works out world points and
 * widths afresh from the fields each time, so an edit needs no invalidation. Both lists hold one
 * entry per stored point in the same order, as DrawLine pairs them by index.
 */
#include "engine/render/LineRenderer.h"

#include "engine/device/Log.h"
#include "engine/render/RenderBackend.h"

namespace engine
{
void LineRenderer::RegisterType()
{
    auto builder = ComponentRegistry::Instance().Register<LineRenderer>("LineRenderer");
    RegisterDrawableFields(builder);
    builder.Field("m_positions", &LineRenderer::m_positions)
        .Field("m_widthMultiplier", &LineRenderer::m_widthMultiplier)
        .Field("m_widthCurve", &LineRenderer::m_widthCurve)
        .Field("m_useWorldSpace", &LineRenderer::m_useWorldSpace)
        .Custom("m_drawAtHeight", [](LineRenderer& l, const Json& j, LoadContext& ctx) {
            float h = 0;
            FieldCodec<float>::Read(j, h, ctx);
            l.m_drawAtHeight = h;
        });
}

// A negative count empties the line; cast straight to size_t it would ask for an enormous list.
void LineRenderer::SetPositionCount(int count) { m_positions.resize(size_t(count < 0 ? 0 : count), Vector3(0)); }

void LineRenderer::SetPosition(int index, const Vector3& position)
{
    if (index < 0 || index >= PositionCount())
    {
        Log::Error("LineRenderer on \"" + Owner().Name() + "\": no point " + std::to_string(index) + " (the line has " +
                   std::to_string(PositionCount()) + ")");
        return;
    }
    m_positions[size_t(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const
{
    // Unlike SetPosition, an index outside the line is not logged here and reads as the origin.
    return index >= 0 && index < PositionCount() ? m_positions[size_t(index)] : Vector3(0);
}

std::vector<Vector3> LineRenderer::WorldPoints() const
{
    if (m_useWorldSpace) return m_positions;
    std::vector<Vector3> out;
    out.reserve(m_positions.size());
    for (const Vector3& p : m_positions) out.push_back(GetTransform().LocalToWorldPoint(p));
    return out;
}

std::vector<float> LineRenderer::Widths() const
{
    std::vector<float> out(m_positions.size());
    size_t n = out.size();
    // Three points sit at 0, 0.5 and 1 on the curve; a lone point takes 0, which avoids dividing
    // zero by zero.
    for (size_t i = 0; i < n; ++i)
        out[i] = m_widthMultiplier * m_widthCurve.Evaluate(n > 1 ? float(i) / float(n - 1) : 0.0f);
    return out;
}

void LineRenderer::Draw(RenderBackend& backend)
{
    if (m_positions.size() < 2) return;
    std::vector<Vector3> points = WorldPoints();
    // Only the local copy is flattened, after the change to world space, so the height is a world
    // height.
    if (m_drawAtHeight)
        for (Vector3& p : points) p.y = *m_drawAtHeight;
    backend.DrawLine(points, Widths(), MaterialColor());
}
} // namespace engine
