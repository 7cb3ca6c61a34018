#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace VLGameplay
{
// How an anchor keeps the two handles beside it.
enum class BezierControlPointMode : int32_t
{
    Free = 0,     // handles independent
    Aligned = 1,  // opposite directions, each handle keeping its own length
    Mirrored = 2, // point reflections of each other through the anchor
};

// One of an object's own axes, chosen as the up direction when something faces along a path.
enum class DirectionVector : int32_t
{
    UP = 0,
    DOWN = 1,
    FORWARD = 2,
    BACKWARD = 3,
    LEFT = 4,
    RIGHT = 5,
};

// The chosen axis of a transform (world space).
engine::Vector3 AxisOf(const engine::Transform& transform, DirectionVector direction);

// A piecewise cubic Bezier path in its object's local space, authored in a scene:
//   {"type": "Spline", "m_points": [[0,0,0], [1,0,2], [3,0,2], [4,0,0]],
//    "m_modes": ["Free", "Free"], "m_loop": false, "m_distributedEvaluation": true}
// Points run anchor, handle, handle, anchor, ...; curve k uses points 3k to 3k + 3. With
// distributed evaluation, equal steps of t cover roughly equal distances along the whole path.
class Spline : public engine::Component
{
public:
    static void RegisterType();

    int ControlPointCount() const { return int(m_points.size()); }
    int CurveCount() const { return m_points.empty() ? 0 : (int(m_points.size()) - 1) / 3; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    const std::vector<engine::Vector3>& Points() const { return m_points; }
    void SetPoints(std::vector<engine::Vector3> points);

    engine::Vector3 GetControlPoint(int index) const { return m_points.at(size_t(index)); }
    void SetControlPoint(int index, engine::Vector3 point);
    BezierControlPointMode GetControlPointMode(int index) const;
    void SetControlPointMode(int index, BezierControlPointMode mode);
    void EnforceMode(int index);

    // A point of the path, t from 0 (start) to 1 (end); t outside [0, 1] gives the ends.
    engine::Vector3 GetPoint(float t) const;
    // The path's direction at t, in the spline's own axes (never distributed).
    engine::Vector3 GetVelocity(float t) const;
    // The same point and direction in world space, whatever space the points are kept in.
    engine::Vector3 GetWorldPoint(float t) const;
    engine::Vector3 GetWorldVelocity(float t) const;
    float GetLengthApproximately(float startNormalizedT, float endNormalizedT, float accuracy) const;
    engine::Vector3 FindClosestPoint(const engine::Vector3& worldPos, float& normalizedT, float accuracy) const;
    static float AccuracyToStepSize(float accuracy);
    void CalculateDistribution();
    void AddPointAtIndex(int point);
    void InitSpline();
    void Reset();

    bool IsInWorldSpace() const { return m_isInWorldSpace; }
    bool ShowDirection() const { return m_showDirection; }
    bool RenderWhenNotSelected() const { return m_renderWhenNotSelected; }
    engine::Color GetDirectionColour() const { return m_directionColour; }
    float GetDirectionScale() const { return m_directionScale; }
    float GetDirectionStepSize() const { return m_stepsPerCurve > 0 ? 1.0f / float(m_stepsPerCurve) : 0.0f; }
    const std::vector<float>& SegmentDistribution() const { return m_segmentDistribution; }

    static engine::Vector3 GetPoint(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2, float t);
    static engine::Vector3 GetFirstDerivative(const engine::Vector3& p0, const engine::Vector3& p1,
                                              const engine::Vector3& p2, float t);
    static engine::Vector3 GetPoint(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                    const engine::Vector3& p3, float t);
    static engine::Vector3 GetFirstDerivative(const engine::Vector3& p0, const engine::Vector3& p1,
                                              const engine::Vector3& p2, const engine::Vector3& p3, float t);

    void OnCreate() override;

    std::vector<engine::Vector3> m_points;
    std::vector<BezierControlPointMode> m_modes;
    bool m_loop = false;
    bool m_distributedEvaluation = false;
    bool m_isInWorldSpace = false;
    bool m_showDirection = false;
    engine::Color m_directionColour{0, 1, 0, 1};
    int32_t m_stepsPerCurve = 10;
    float m_directionScale = 0.5f;
    bool m_renderWhenNotSelected = false;
    std::vector<float> m_segmentDistribution;

private:
    // Curve index and local parameter for t, mapped by arc length when distributed is asked.
    void Locate(float t, bool distributed, int& curve, float& local) const;
    float MapByLength(float t) const;
    engine::Vector3 LocalPoint(float t, bool distributed) const;
    void EnsureModes();
};

// A guide line under owner: a copy of the template (its line renderer, if it has one), or a new
// child "LineRender" with the material and width curve. Shared by the spline and pattern drawers.
engine::LineRenderer* MakeGuideLine(engine::Component& owner, const std::string& lineTemplate,
                                    const std::shared_ptr<engine::Material>& material, const engine::Curve& width);

// Draws a spline as a line when first enabled.
class SplineDrawer : public engine::Component
{
public:
    static void RegisterType();
    engine::LineRenderer* LineRender() const { return m_lr; }
    void OnEnable() override;
    void OnPhysicsStep() override;

    bool m_updateInRealtime = false;
    engine::Ref<Spline> m_spline;
    std::string m_lineTemplate; // resource path of an object holding a line renderer
    std::shared_ptr<engine::Material> m_lineMat;
    engine::Curve m_lineCurve = engine::Curve::Constant(0, 1, 1);
    float m_accuracy = 100;

private:
    void Fill();
    engine::LineRenderer* m_lr = nullptr;
    bool m_built = false;
};

// Lays copies of a template along a spline when first enabled.
class SplinePlacer : public engine::Component
{
public:
    static void RegisterType();
    void OnEnable() override;
    const std::vector<engine::SceneObject*>& Placed() const { return m_placed; }

    engine::Ref<Spline> m_spline;
    float m_density = 3;
    std::string m_objectToSpawn; // resource path of the template
    bool m_faceDirection = false;
    DirectionVector m_rotationDirection = DirectionVector::UP;

private:
    bool m_built = false;
    std::vector<engine::SceneObject*> m_placed;
};
} // namespace VLGameplay

namespace engine
{
template <> struct FieldCodec<VLGameplay::BezierControlPointMode>
{
    static void Read(const Json& j, VLGameplay::BezierControlPointMode& out, LoadContext& ctx);
};
template <> struct FieldCodec<VLGameplay::DirectionVector>
{
    static void Read(const Json& j, VLGameplay::DirectionVector& out, LoadContext& ctx);
};
} // namespace engine
