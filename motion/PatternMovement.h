#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "motion/Spline.h"

namespace VLGameplay
{
// One timed tween of an object's local rotation, scale or position, or of its place along a
// spline, with repeats, ping-pong and a completion callback that receives the time that ran
// past the end, so whatever follows starts exactly where this one stopped:
//   {"type": "PatternMovement", "m_type": "POSITION", "m_initial": [0,0,0], "m_end": [3,0,0],
//    "m_duration": 1.5, "m_loops": -1, "m_pingpong": true, "m_playAtStart": true}
class PatternMovement : public engine::Component
{
public:
    enum class TYPE : int32_t
    {
        DELAY = 0,
        ROTATION = 1,
        SCALE = 2,
        POSITION = 3,
        SPLINE = 4,
    };
    using Callback = std::function<void(float overshoot)>;

    static void RegisterType();

    void Play(Callback callback = nullptr, float timeOffset = 0.0f, float speedMultiplier = 1.0f);
    void PlayBackwards(Callback callback = nullptr, float timeOffset = 0.0f, float speedMultiplier = 1.0f);
    void Stop(bool reset);
    void Pause() { m_active = false; }
    void SetMovementTarget(engine::SceneObject* target) { m_MovementTransform.Reset(target); }
    void SetLoops(int loops) { m_loops = loops; }
    void SetEditorValues(engine::Color colour) { m_directionColour = colour; }

    int Loops() const { return m_loops; }
    TYPE PatternType() const { return m_type; }
    TYPE GetPatternType() const { return m_type; }
    bool PlayAtStart() const { return m_playAtStart; }
    float Duration() const { return m_duration; }
    const engine::Vector3& Initial() const { return m_initial; }
    const engine::Vector3& GetStart() const { return m_initial; }
    const engine::Vector3& End() const { return m_end; }
    const engine::Vector3& GetEnd() const { return m_end; }
    engine::Transform& MovementTransform() const;
    DirectionVector RotationDirectionVector() const { return m_rotationDirectionVector; }
    void SetRotationDirectionVector(DirectionVector v) { m_rotationDirectionVector = v; }
    bool Orientate() const { return m_orientateToSplineDirection; }
    void SetOrientate(bool orientate) { m_orientateToSplineDirection = orientate; }
    bool IsActive() const { return m_active; }
    float Timer() const { return m_timer; }

    engine::Vector3 GetValue(float ratio) const;
    void SplineRotation(float distanceAlongSpline);
    engine::Vector3 GetSplinePoint(float t) const;
    engine::Vector3 GetSplineDirection(float t) const;
    int GetSplineCount() const;
    engine::Color GetSplineDirectionColour() const { return m_directionColour; }

    void GrabRotationInitial() { m_initial = MovementTransform().LocalEulerAngles(); }
    void GrabRotationEnd() { m_end = MovementTransform().LocalEulerAngles(); }
    void GrabScaleInitial() { m_initial = MovementTransform().LocalScale(); }
    void GrabScaleEnd() { m_end = MovementTransform().LocalScale(); }
    void SetPositionInitial(const engine::Vector3& point) { m_initial = point; }
    void SetPositionEnd(const engine::Vector3& point) { m_end = point; }
    void ApplyOffset(const engine::Vector3& offset)
    {
        m_initial += offset;
        m_end += offset;
    }

    // Back to the authored start, as when the level first came to life: stopped with the
    // target reset, then played again if it plays at start. A restored level calls this so
    // that every replay meets the same positions at the same times.
    void RestartFromAuthoredStart();

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    // One frame of the movement by delta seconds (what OnUpdate does with the frame time).
    void Advance(float delta);

    TYPE m_type = TYPE::DELAY;
    engine::Vector3 m_initial{0, 0, 0};
    engine::Vector3 m_end{1, 1, 1};
    bool m_pingpong = false;
    bool m_reversed = false;
    float m_duration = 0;
    int32_t m_loops = 0;
    engine::Curve m_curve = engine::Curve::Linear(0, 0, 1, 1);
    float m_initialTime = 0;
    float m_timeOffset = 0;
    bool m_playAtStart = false;
    engine::Ref<Spline> m_spline;
    DirectionVector m_rotationDirectionVector = DirectionVector::UP;
    bool m_orientateToSplineDirection = false;
    engine::Color m_directionColour{0, 1, 0, 1};
    engine::Ref<engine::SceneObject> m_MovementTransform;

private:
    void Start(Callback callback, float timeOffset, float speedMultiplier, bool reversed);
    void Apply(float ratio);
    void ApplyStart();

    float m_timer = 0;
    bool m_active = false;
    bool m_internalReversed = false;
    int32_t m_currentLoops = 0;
    Callback m_callback;
    float m_speedMultiplier = 1;
    bool m_enabledOnce = false;
    // The frame a run was started in: its offset already holds that frame's time, so the run
    // does not advance again in it (whatever order the components of the object update in).
    int64_t m_startFrame = -1;
};

// Plays every movement on its object one after another, forwards, looping or ping-ponging,
// handing each one's overshoot to the next so no time is lost between steps.
//   {"type": "Pattern", "m_pingpong": false, "m_timeOffset": 0, "m_playOnStart": true}
class Pattern : public engine::Component
{
public:
    static void RegisterType();

    void PlayPattern() { PlayNext(); }
    void PlayNext();
    void Play();
    void StopPattern();
    // Back to the authored start: the first movement at the authored offset.
    void RestartFromAuthoredStart();

    int Current() const { return m_current; }
    bool BackWards() const { return m_backWards; }
    const std::vector<PatternMovement*>& Movements() const { return m_movements; }

    void OnCreate() override;
    void OnEnable() override;

    int32_t m_current = -1;
    bool m_backWards = false;
    float m_speedMultiplier = 1.0f;
    float m_timeOffset = 0;
    bool m_pingpong = false;
    bool m_playOnStart = true;

private:
    void Gather();
    std::vector<PatternMovement*> m_movements;
    float m_authoredTimeOffset = 0;
    bool m_gathered = false;
    bool m_enabledOnce = false;
};

// Draws a straight guide line from start to end of every position movement on its object.
class PatternDrawer : public engine::Component
{
public:
    static void RegisterType();
    void OnEnable() override;
    const std::vector<engine::LineRenderer*>& Lines() const { return m_lines; }

    std::string m_lineTemplate;
    std::shared_ptr<engine::Material> m_lineMat;
    engine::Curve m_lineCurve = engine::Curve::Constant(0, 1, 1);

private:
    bool m_built = false;
    std::vector<engine::LineRenderer*> m_lines;
};

// Every sequence and free-standing movement below root back to its authored start.
void RestartMotionUnder(engine::SceneObject& root);
} // namespace VLGameplay

namespace engine
{
template <> struct FieldCodec<VLGameplay::PatternMovement::TYPE>
{
    static void Read(const Json& j, VLGameplay::PatternMovement::TYPE& out, LoadContext& ctx);
};
} // namespace engine
