/*
 * Evaluates paths made of cubic Bezier curves held in one flat point list, where curve i uses
 * points 3i to 3i + 3 and neighbours share an anchor. A path parameter from 0 to 1 becomes a curve
 * index and a local parameter, optionally weighted by each curve's share of the length, and then a
 * point. Those shares are a cache, filled on creation and by SetPoints and emptied by the point
 * edits. The drawer and the placer sample the same path in world space, to lay a guide line or to
 * spawn copies along it.
 */
#include "motion/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "motion/NamedEnum.h"

namespace VLGameplay
{
using engine::Vector3;

engine::Vector3 AxisOf(const engine::Transform& transform, DirectionVector direction)
{
    switch (direction)
    {
    case DirectionVector::UP: return transform.Up();
    case DirectionVector::DOWN: return -transform.Up();
    case DirectionVector::FORWARD: return transform.Forward();
    case DirectionVector::BACKWARD: return -transform.Forward();
    case DirectionVector::LEFT: return -transform.Right();
    case DirectionVector::RIGHT: return transform.Right();
    }
    // Reached only when the value matches no enumerator, for instance after a cast from an
    // integer.
    return transform.Up();
}

void Spline::RegisterType()
{
    // The length shares are not a field here, because OnCreate derives them from the points.
    engine::ComponentRegistry::Instance()
        .Register<Spline>("Spline")
        .Field("m_points", &Spline::m_points)
        .Field("m_modes", &Spline::m_modes)
        .Field("m_loop", &Spline::m_loop)
        .Field("m_distributedEvaluation", &Spline::m_distributedEvaluation)
        .Field("m_isInWorldSpace", &Spline::m_isInWorldSpace)
        .Field("m_showDirection", &Spline::m_showDirection)
        .Field("m_directionColour", &Spline::m_directionColour)
        .Field("m_stepsPerCurve", &Spline::m_stepsPerCurve)
        .Field("m_directionScale", &Spline::m_directionScale)
        .Field("m_renderWhenNotSelected", &Spline::m_renderWhenNotSelected);
}

void Spline::OnCreate()
{
    // The order matters: an empty spline first gets its default points, and the modes and length
    // shares are then sized from the resulting curve count.
    InitSpline();
    EnsureModes();
    CalculateDistribution();
}

void Spline::EnsureModes()
{
    // Authored files may leave the modes out: every anchor is then free.
    const size_t anchors = size_t(CurveCount()) + 1;
    // The list only grows, so modes already set keep their anchors and surplus entries stay.
    if (m_modes.size() < anchors) m_modes.resize(anchors, BezierControlPointMode::Free);
}

void Spline::SetPoints(std::vector<Vector3> points)
{
    // Existing modes stay tied to anchor positions in the list, not to the old points. The shares
    // are rebuilt at once, so distributed evaluation works straight after the call.
    m_points = std::move(points);
    EnsureModes();
    CalculateDistribution();
}

// ---- Bezier pieces ----

Vector3 Spline::GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t)
{
    t = engine::Clamp01(t);
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

Vector3 Spline::GetFirstDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t)
{
    return 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
}

Vector3 Spline::GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t)
{
    t = engine::Clamp01(t);
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

Vector3 Spline::GetFirstDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t)
{
    t = engine::Clamp01(t);
    const float u = 1.0f - t;
    // The result is not normalised: at t = 0 it is 3 * (p1 - p0), which is zero when the handle
    // lies on its anchor.
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

// ---- evaluation ----

float Spline::MapByLength(float t) const
{
    const int n = CurveCount();
    // A size mismatch means the shares were cleared or not yet computed. Returning t unchanged
    // then gives every curve an equal span of the parameter.
    if (int(m_segmentDistribution.size()) != n || t <= 0.0f) return t;
    float before = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float share = m_segmentDistribution[size_t(i)];
        if (before + share >= t)
        {
            if (share <= 0.0f) return float(i) / float(n);
            // With shares 0.25 and 0.75 and t = 0.4, the second curve is chosen and the result is
            // (1 + 0.15 / 0.75) / 2 = 0.6, which Locate reads as curve 1 at 0.2. Only the spans
            // between curves are balanced; inside one curve the local parameter still runs
            // unevenly over its length.
            return (float(i) + (t - before) / share) / float(n);
        }
        before += share;
    }
    // The shares add up to a hair under 1, so a t just below 1 finds no curve: it belongs at
    // the very end of the path.
    return 1.0f;
}

void Spline::Locate(float t, bool distributed, int& curve, float& local) const
{
    // Needs at least one curve, which the callers check first. With three curves and t = 0.5
    // undistributed, s becomes 1.5, so the result is curve 1 at local 0.5.
    const int n = CurveCount();
    if (t >= 1.0f)
    {
        curve = n - 1;
        local = 1.0f;
        return;
    }
    float s = engine::Clamp01(distributed ? MapByLength(t) : t);
    s *= float(n);
    curve = int(s);
    local = s - float(curve);
    // A mapped value that rounds to exactly 1 would name the curve after the last.
    if (curve >= n)
    {
        curve = n - 1;
        local = 1.0f;
    }
}

Vector3 Spline::LocalPoint(float t, bool distributed) const
{
    // Without a whole curve there is nothing to interpolate, so the first point stands for the
    // entire path, or the origin if there are no points.
    if (CurveCount() < 1) return m_points.empty() ? Vector3(0) : m_points.front();
    int curve = 0;
    float local = 0;
    Locate(t, distributed, curve, local);
    const size_t i = size_t(curve) * 3;
    return GetPoint(m_points[i], m_points[i + 1], m_points[i + 2], m_points[i + 3], local);
}

Vector3 Spline::GetPoint(float t) const
{
    const Vector3 p = LocalPoint(t, m_distributedEvaluation);
    // The flag decides the space of the result: world when set, the spline's own local space
    // otherwise. Callers that need world space regardless use GetWorldPoint.
    return m_isInWorldSpace ? GetTransform().LocalToWorldPoint(p) : p;
}

Vector3 Spline::GetWorldPoint(float t) const
{
    return GetTransform().LocalToWorldPoint(LocalPoint(t, m_distributedEvaluation));
}

Vector3 Spline::GetVelocity(float t) const
{
    if (CurveCount() < 1) return Vector3(0);
    int curve = 0;
    float local = 0;
    Locate(t, false, curve, local);
    const size_t i = size_t(curve) * 3;
    // The length of this vector is per local parameter of one curve and is not scaled by the
    // number of curves.
    return GetFirstDerivative(m_points[i], m_points[i + 1], m_points[i + 2], m_points[i + 3], local);
}

Vector3 Spline::GetWorldVelocity(float t) const
{
    return GetTransform().LocalToWorldDirection(GetVelocity(t));
}

float Spline::AccuracyToStepSize(float accuracy)
{
    // Zero or negative accuracy takes the coarsest step, which also avoids dividing by zero.
    // Otherwise 100 gives 0.01, 2 is held to 0.2 and 5000 to 0.001.
    if (accuracy <= 0.0f) return 0.2f;
    return std::clamp(1.0f / accuracy, 0.001f, 0.2f);
}

float Spline::GetLengthApproximately(float startNormalizedT, float endNormalizedT, float accuracy) const
{
    // The ends may come in either order and are cut to 0..1; an empty range has length zero.
    const float a = std::max(std::min(startNormalizedT, endNormalizedT), 0.0f);
    const float b = std::min(std::max(startNormalizedT, endNormalizedT), 1.0f);
    if (b <= a) return 0.0f;
    // The step is a fraction of the range, not of the path, so a short range gets as many chords
    // as a long one: 0.5 to 1 at accuracy 100 advances by 0.005.
    const float step = (b - a) * AccuracyToStepSize(accuracy);
    float length = 0.0f;
    // Sampling ignores the length shares, since CalculateDistribution calls this to compute them.
    Vector3 previous = LocalPoint(a, false);
    // Steps are counted rather than summed, so rounding never adds or drops a chord.
    for (int k = 1;; ++k)
    {
        const float t = a + float(k) * step;
        if (t >= b) break;
        const Vector3 p = LocalPoint(t, false);
        length += engine::Distance(previous, p);
        previous = p;
    }
    // The last chord ends exactly at b, whatever the rounding of the step.
    return length + engine::Distance(previous, LocalPoint(b, false));
}

void Spline::CalculateDistribution()
{
    const int n = CurveCount();
    // The zeros already have the full size while measuring goes on, which is harmless because the
    // length function does not read them.
    m_segmentDistribution.assign(size_t(std::max(n, 0)), 0.0f);
    if (n < 1) return;
    const float total = GetLengthApproximately(0.0f, 1.0f, 100.0f);
    if (total <= 0.0f)
    {
        // A path of no length: every curve takes an equal share.
        std::fill(m_segmentDistribution.begin(), m_segmentDistribution.end(), 1.0f / float(n));
        return;
    }
    for (int i = 0; i < n; ++i)
        m_segmentDistribution[size_t(i)] =
            GetLengthApproximately(float(i) / float(n), float(i + 1) / float(n), 100.0f) / total;
}

Vector3 Spline::FindClosestPoint(const Vector3& worldPos, float& normalizedT, float accuracy) const
{
    // The value -1 also marks that no sample has been taken yet, so the first one is accepted at
    // any distance.
    normalizedT = -1.0f;
    const float step = AccuracyToStepSize(accuracy);
    Vector3 best(0);
    float bestDistance = 0.0f;
    for (int k = 0;; ++k)
    {
        const float t = float(k) * step;
        if (t >= 1.0f) break;
        const Vector3 p = GetPoint(t);
        // Squared distances order the same way as real ones and save a root. On a tie the earlier
        // sample stays, and the result is a sample, not a refined minimum.
        const float d = engine::SqrMagnitude(p - worldPos);
        if (normalizedT < 0.0f || d < bestDistance)
        {
            best = p;
            bestDistance = d;
            normalizedT = t;
        }
    }
    return best;
}

// ---- editing ----

BezierControlPointMode Spline::GetControlPointMode(int index) const
{
    // Maps an anchor and its two handles to one entry: indices 2, 3 and 4 all give 1, while 0 and
    // 1 give 0.
    const size_t entry = size_t((index + 1) / 3);
    return entry < m_modes.size() ? m_modes[entry] : BezierControlPointMode::Free;
}

void Spline::SetControlPointMode(int index, BezierControlPointMode mode)
{
    EnsureModes();
    const size_t entry = size_t((index + 1) / 3);
    if (entry >= m_modes.size()) return;
    m_modes[entry] = mode;
    if (m_loop)
    {
        // On a loop the first and last anchors are the same joint, so their modes must stay equal.
        if (entry == 0) m_modes.back() = mode;
        else if (entry == m_modes.size() - 1) m_modes.front() = mode;
    }
    EnforceMode(index);
}

void Spline::EnforceMode(int index)
{
    EnsureModes();
    const int entry = (index + 1) / 3;
    if (entry < 0 || size_t(entry) >= m_modes.size()) return;
    const BezierControlPointMode mode = m_modes[size_t(entry)];
    if (mode == BezierControlPointMode::Free) return;
    // The end anchors of an open path have a handle on one side only, so there is nothing to line
    // up.
    if (!m_loop && (entry == 0 || size_t(entry) == m_modes.size() - 1)) return;

    const int count = ControlPointCount();
    const int anchor = entry * 3;
    // The first and last points of a loop coincide, so stepping past either end skips the
    // duplicate. With 7 points, -1 becomes 5 and 7 becomes 1.
    auto wrap = [count](int i) { return i < 0 ? count - 2 : (i >= count ? 1 : i); };
    int fixed, enforced;
    // The handle on the side of the given index is kept and the opposite one is moved. Passing the
    // anchor itself keeps the handle before it.
    if (index <= anchor)
    {
        fixed = wrap(anchor - 1);
        enforced = wrap(anchor + 1);
    }
    else
    {
        fixed = wrap(anchor + 1);
        enforced = wrap(anchor - 1);
    }
    const Vector3 middle = m_points[size_t(anchor)];
    Vector3 tangent = middle - m_points[size_t(fixed)];
    // Aligned keeps the opposite handle's own distance, while Mirrored copies the fixed one's.
    // With the anchor at the origin, the fixed handle at x = -2 and the other 5 away, Aligned
    // gives x = 5 and Mirrored x = 2.
    if (mode == BezierControlPointMode::Aligned)
        tangent = engine::Normalized(tangent) * engine::Distance(middle, m_points[size_t(enforced)]);
    m_points[size_t(enforced)] = middle + tangent;
}

void Spline::SetControlPoint(int index, Vector3 point)
{
    if (index < 0 || index >= ControlPointCount()) return;
    // Stored points are local, so the conversion must come before the delta is taken.
    if (m_isInWorldSpace) point = GetTransform().WorldToLocalPoint(point);
    const int count = ControlPointCount();
    if (index % 3 == 0)
    {
        // Moving an anchor carries its handles by the same amount, which preserves the tangents
        // there. The delta has to be read before the anchor is overwritten below.
        const Vector3 delta = point - m_points[size_t(index)];
        if (m_loop && index == 0)
        {
            // The joint's handles are point 1 and the last but one, and the closing point must
            // follow to keep the loop shut.
            m_points[1] += delta;
            m_points[size_t(count - 2)] += delta;
            m_points[size_t(count - 1)] = point;
        }
        else if (m_loop && index == count - 1)
        {
            m_points[0] = point;
            m_points[1] += delta;
            m_points[size_t(index - 1)] += delta;
        }
        else
        {
            if (index > 0) m_points[size_t(index - 1)] += delta;
            if (index + 1 < count) m_points[size_t(index + 1)] += delta;
        }
    }
    m_points[size_t(index)] = point;
    EnforceMode(index);
    m_segmentDistribution.clear(); // lengths changed; evaluation falls back until recalculated
}

void Spline::SetLoop(bool loop)
{
    m_loop = loop;
    // Switching the loop off leaves the points as they are, so the ends still coincide until one
    // is moved.
    if (!loop || m_points.empty()) return;
    EnsureModes();
    m_modes.back() = m_modes.front();
    // The stored point is local; going through the world conversion would move it.
    const bool world = m_isInWorldSpace;
    m_isInWorldSpace = false;
    // The first point is set to its own value, so no handle shifts. The call serves to copy it
    // onto the last point, enforce the joint's mode and clear the length shares.
    SetControlPoint(0, m_points[0]);
    m_isInWorldSpace = world;
}

void Spline::AddPointAtIndex(int point)
{
    if (point <= 0 || 3 * point > ControlPointCount()) return;
    EnsureModes();
    // The new anchor is the straight midpoint between two anchors, not a point on the curve: x = 1
    // and x = 4 give 2.5. Its handles sit one unit to either side along local x.
    const Vector3 m = (m_points[size_t(3 * (point - 1))] + m_points[size_t(3 * point)]) * 0.5f;
    const Vector3 nudge(1, 0, 0);
    // Inserting after the first handle of the curve splits it in two. With 4 points and index 1,
    // the new anchor lands at 3 and the old end moves from 3 to 6.
    m_points.insert(m_points.begin() + (3 * point - 1), {m - nudge, m, m + nudge});
    m_modes.push_back(m_modes.back());
    EnforceMode(ControlPointCount() - 4);
    if (m_loop)
    {
        m_points.back() = m_points.front();
        m_modes.back() = m_modes.front();
        EnforceMode(0);
    }
    m_segmentDistribution.clear();
}

void Spline::Reset()
{
    // Four points make a single curve with two anchors, hence two modes.
    m_points = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    m_modes = {BezierControlPointMode::Free, BezierControlPointMode::Free};
    m_segmentDistribution.clear();
}

void Spline::InitSpline()
{
    if (m_points.empty()) Reset();
}

// ---- drawer ----

void SplineDrawer::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<SplineDrawer>("SplineDrawer")
        .Field("m_updateInRealtime", &SplineDrawer::m_updateInRealtime)
        .Field("m_spline", &SplineDrawer::m_spline)
        .Field("m_lineTemplate", &SplineDrawer::m_lineTemplate)
        .Field("m_lineMat", &SplineDrawer::m_lineMat)
        .Field("m_lineCurve", &SplineDrawer::m_lineCurve)
        .Field("m_accuracy", &SplineDrawer::m_accuracy);
}

engine::LineRenderer* MakeGuideLine(engine::Component& owner, const std::string& lineTemplate,
                                    const std::shared_ptr<engine::Material>& material, const engine::Curve& width)
{
    if (!lineTemplate.empty())
    {
        // A template brings its own look, so the material and width arguments are not used. The
        // result is null if the copy fails or has no line renderer on it.
        engine::SceneObject* copy = engine::ContentLoader::Instantiate(lineTemplate, &owner.GetTransform());
        return copy ? copy->GetComponent<engine::LineRenderer>() : nullptr;
    }
    engine::SceneObject& child = engine::SceneObject::Create("LineRender", &owner.GetTransform());
    auto& line = child.AddComponent<engine::LineRenderer>();
    if (material) line.SetSharedMaterial(material);
    line.SetWidthCurve(width);
    return &line;
}

void SplineDrawer::OnEnable()
{
    if (m_built) return;
    // Set before the checks, so a missing spline is reported once and later enables do not try
    // again.
    m_built = true;
    if (!m_spline.Get())
    {
        engine::Log::Error("Spline is null (" + Name() + ")");
        return;
    }
    m_lr = MakeGuideLine(*this, m_lineTemplate, m_lineMat, m_lineCurve);
    Fill();
}

void SplineDrawer::Fill()
{
    Spline* spline = m_spline.Get();
    if (!m_lr || !spline) return;
    std::vector<Vector3> points;
    // The running sum of steps, as the line has always been sampled: 101 points for 100 steps.
    const float step = 1.0f / m_accuracy;
    float t = 0.0f;
    for (int k = 0; float(k) <= m_accuracy; ++k)
    {
        points.push_back(spline->GetWorldPoint(t));
        // Rounding may carry the last sum slightly past 1, which Locate treats as the end of the
        // path.
        t += step;
    }
    // The samples are world positions, so the line must not apply its parent's transform to them
    // again.
    m_lr->SetUseWorldSpace(true);
    m_lr->SetPositions(std::move(points));
}

void SplineDrawer::OnPhysicsStep()
{
    // Resampling lets the line follow a spline that moves or is edited. Fill returns early if no
    // line was made.
    if (m_updateInRealtime) Fill();
}

// ---- placer ----

void SplinePlacer::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<SplinePlacer>("SplinePlacer")
        .Field("m_spline", &SplinePlacer::m_spline)
        .Field("m_density", &SplinePlacer::m_density)
        .Field("m_objectToSpawn", &SplinePlacer::m_objectToSpawn)
        .Field("m_faceDirection", &SplinePlacer::m_faceDirection)
        .Field("m_rotationDirection", &SplinePlacer::m_rotationDirection);
}

void SplinePlacer::OnEnable()
{
    if (m_built) return;
    m_built = true;
    Spline* spline = m_spline.Get();
    if (!spline)
    {
        engine::Log::Error("Spline is null (" + Name() + ")");
        return;
    }
    if (m_objectToSpawn.empty())
    {
        engine::Log::Error("Object to spawn on spline is null (" + Name() + ")");
        return;
    }
    // The density is the number of copies, and none is put at the very end: 4 gives t = 0, 0.25,
    // 0.5 and 0.75. On a closed loop a copy at 1 would sit on the first.
    const float step = 1.0f / m_density;
    float t = 0.0f;
    for (int k = 0; float(k) < m_density; ++k)
    {
        engine::SceneObject* copy = engine::ContentLoader::Instantiate(m_objectToSpawn, &GetTransform());
        if (!copy) break;
        engine::Transform& placed = copy->GetTransform();
        placed.SetPositionAndRotation(spline->GetWorldPoint(t), engine::Quaternion(1, 0, 0, 0));
        // The look target is relative to the copy's position, so the copy has to be placed first.
        // The up axis comes from the placer's transform, not from the spline's.
        if (m_faceDirection)
            placed.LookAt(placed.Position() + spline->GetWorldVelocity(t), AxisOf(GetTransform(), m_rotationDirection));
        m_placed.push_back(copy);
        t += step;
    }
}
} // namespace VLGameplay

namespace engine
{
void FieldCodec<VLGameplay::BezierControlPointMode>::Read(const Json& j, VLGameplay::BezierControlPointMode& out,
                                                          LoadContext& ctx)
{
    VLGameplay::ReadNamedEnum(j, out, {"Free", "Aligned", "Mirrored"}, ctx);
}

void FieldCodec<VLGameplay::DirectionVector>::Read(const Json& j, VLGameplay::DirectionVector& out, LoadContext& ctx)
{
    VLGameplay::ReadNamedEnum(j, out, {"UP", "DOWN", "FORWARD", "BACKWARD", "LEFT", "RIGHT"}, ctx);
}
} // namespace engine
