#pragma once
#include <vector>

#include "engine/render/Drawable.h"

namespace engine
{
// A fading ribbon behind a moving object: it keeps the object's world positions of the last
// m_time seconds (a new point once the object has moved m_minVertexDistance), drawn from
// m_width at the object down to m_endWidth at the oldest point.
class TrailRenderer : public Drawable
{
public:
    struct Point
    {
        Vector3 position;
        double time;
    };

    static void RegisterType();

    // Takes the object's position at game time now and forgets points older than m_time.
    void Sample(double now);
    void Clear() { m_points.clear(); }
    const std::vector<Point>& Points() const { return m_points; }
    // What a back end draws: the kept points and the object's current position, oldest first.
    std::vector<Vector3> WorldPoints() const;
    std::vector<float> Widths() const;

    void PrepareFrame() override;
    void Draw(RenderBackend& backend) override;
    void OnEnable() override;

    float m_time = 0.5f;
    float m_width = 0.3f;
    float m_endWidth = 0;
    Color m_color = Color::White();
    float m_minVertexDistance = 0.1f;
    bool m_emitting = true;

private:
    std::vector<Point> m_points;
    double m_lastSample = 0;
};
} // namespace engine
