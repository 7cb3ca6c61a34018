#pragma once
#include <optional>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/render/Drawable.h"

namespace engine
{
// A strip through a list of points in its material's colour. The width at a point is the width
// multiplier times the width curve at the point's place along the line (0 at the first, 1 at
// the last). Points are in world space, or in the object's space without useWorldSpace.
class LineRenderer : public Drawable
{
public:
    static void RegisterType();

    int PositionCount() const { return int(m_positions.size()); }
    // Grows with points at the origin or drops points from the end.
    void SetPositionCount(int count);
    // An index outside the line is reported and ignored.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
    const std::vector<Vector3>& GetPositions() const { return m_positions; }

    float WidthMultiplier() const { return m_widthMultiplier; }
    void SetWidthMultiplier(float width) { m_widthMultiplier = width; }
    const Curve& WidthCurve() const { return m_widthCurve; }
    void SetWidthCurve(Curve curve) { m_widthCurve = std::move(curve); }
    bool UseWorldSpace() const { return m_useWorldSpace; }
    // Where set, the line is drawn with every point at this world height, its positions staying
    // as they are: a path through the air shown on the ground beneath it, where what stands on
    // the ground hides it as it should.
    const std::optional<float>& DrawAtHeight() const { return m_drawAtHeight; }
    void SetDrawAtHeight(std::optional<float> height) { m_drawAtHeight = height; }
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }

    // What a back end draws: the points in world space and their widths.
    std::vector<Vector3> WorldPoints() const;
    std::vector<float> Widths() const;

    void Draw(RenderBackend& backend) override;

    std::vector<Vector3> m_positions;
    float m_widthMultiplier = 1;
    Curve m_widthCurve = Curve::Constant(0, 1, 1);
    bool m_useWorldSpace = true;
    std::optional<float> m_drawAtHeight;
};
} // namespace engine
