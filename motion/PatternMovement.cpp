/*
 * Animates a transform's position, rotation or scale, or its path along a spline, and chains such
 * movements into sequences. OnUpdate feeds the frame time to Advance, which turns its timer into a
 * ratio from 0 to 1 that Apply writes to the target. A finished movement reports by how much it
 * overran, and Pattern starts the next one that far in, so no time is lost between them. Pattern
 * also takes over the loops, offsets and autoplay of the movements on its object. The rest draws
 * guide lines for position movements and restarts motion below an object.
 */
#include "motion/PatternMovement.h"

#include <algorithm>

#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneObject.h"
#include "motion/NamedEnum.h"

namespace VLGameplay
{
using engine::Vector3;

void PatternMovement::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<PatternMovement>("PatternMovement")
        .Field("m_type", &PatternMovement::m_type)
        .Field("m_initial", &PatternMovement::m_initial)
        .Field("m_end", &PatternMovement::m_end)
        .Field("m_pingpong", &PatternMovement::m_pingpong)
        .Field("m_reversed", &PatternMovement::m_reversed)
        .Field("m_duration", &PatternMovement::m_duration)
        .Field("m_loops", &PatternMovement::m_loops)
        .Field("m_curve", &PatternMovement::m_curve)
        .Field("m_initialTime", &PatternMovement::m_initialTime)
        .Field("m_timeOffset", &PatternMovement::m_timeOffset)
        .Field("m_playAtStart", &PatternMovement::m_playAtStart)
        .Field("m_spline", &PatternMovement::m_spline)
        .Field("m_rotationDirectionVector", &PatternMovement::m_rotationDirectionVector)
        .Field("m_orientateToSplineDirection", &PatternMovement::m_orientateToSplineDirection)
        .Field("m_directionColour", &PatternMovement::m_directionColour)
        .Field("m_MovementTransform", &PatternMovement::m_MovementTransform);
}

engine::Transform& PatternMovement::MovementTransform() const
{
    engine::SceneObject* target = m_MovementTransform.Get();
    // With no separate target set, the component moves its own object.
    return target ? target->GetTransform() : GetTransform();
}

void PatternMovement::OnCreate()
{
    // A sequence on the same object owns the timing of its movements.
    if (GetComponent<Pattern>())
    {
        m_playAtStart = false;
        // With loops left, Advance would repeat the movement instead of calling back, and the
        // sequence would not move on.
        m_loops = 0;
        m_timeOffset = 0;
        m_pingpong = false;
    }
}

void PatternMovement::OnEnable()
{
    // Autoplay belongs to the first enabling; a later one does not restart a run.
    if (m_enabledOnce) return;
    m_enabledOnce = true;
    if (m_playAtStart) Play(nullptr, m_timeOffset, 1.0f);
}

void PatternMovement::Start(Callback callback, float timeOffset, float speedMultiplier, bool reversed)
{
    m_callback = std::move(callback);
    m_speedMultiplier = speedMultiplier;
    m_active = true;
    m_internalReversed = reversed;
    m_currentLoops = m_loops;
    // The timer runs from m_initialTime to m_duration + m_initialTime, and timeOffset skips that
    // far into the run.
    m_timer = m_initialTime + timeOffset;
    m_startFrame = engine::Time::FrameCount();
}

void PatternMovement::Play(Callback callback, float timeOffset, float speedMultiplier)
{
    Start(std::move(callback), timeOffset, speedMultiplier, m_reversed);
}

void PatternMovement::PlayBackwards(Callback callback, float timeOffset, float speedMultiplier)
{
    Start(std::move(callback), timeOffset, speedMultiplier, !m_reversed);
}

// Ends the run without calling the stored callback, so whoever waits for the end is not told.
// Without reset the target stays where it is; with reset it returns to its start pose.
void PatternMovement::Stop(bool reset)
{
    m_active = false;
    m_timer = m_initialTime;
    m_internalReversed = m_reversed;
    m_currentLoops = m_loops;
    if (reset) ApplyStart();
}

void PatternMovement::ApplyStart()
{
    engine::Transform& target = MovementTransform();
    switch (m_type)
    {
    case TYPE::ROTATION: target.SetLocalRotation(engine::Euler(m_initial)); break;
    case TYPE::SCALE: target.SetLocalScale(m_initial); break;
    case TYPE::POSITION: target.SetLocalPosition(m_initial); break;
    case TYPE::SPLINE:
        if (m_spline.Get()) target.SetLocalPosition(m_spline->GetPoint(0.0f));
        target.SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
        break;
    case TYPE::DELAY: break;
    }
}

void PatternMovement::RestartFromAuthoredStart()
{
    Stop(true);
    if (m_playAtStart) Play(nullptr, m_timeOffset, 1.0f);
}

void PatternMovement::OnUpdate()
{
    // A movement started during this frame waits for the next one. Its offset already holds the
    // time left over from its predecessor, so adding this frame's time as well would count it
    // twice.
    if (m_startFrame == engine::Time::FrameCount()) return;
    Advance(engine::Time::DeltaTime());
}

void PatternMovement::Advance(float delta)
{
    if (!m_active) return;
    // With a duration of 2 and an initial time of 0.5 the timer runs from 0.5 to 2.5. At 2.25 it
    // is past the duration, so the local time is 0.25 and the ratio 0.125.
    const float end = m_duration + m_initialTime;
    if (m_timer < end)
    {
        m_timer += delta * m_speedMultiplier;
        float local = m_timer;
        // A run that starts part-way wraps around past its end back to its beginning.
        if (m_timer > m_duration && m_initialTime > 0) local -= m_duration;
        // The ratio stops at 1 when a frame runs past the end, and a duration of 0 counts as
        // finished rather than dividing by zero.
        if (m_type != TYPE::DELAY) Apply(m_duration > 0 ? std::min(local / m_duration, 1.0f) : 1.0f);
    }
    if (m_timer < end) return;
    // The part of the frame beyond the end is carried over: a timer of 2.03 against an end of 2
    // passes on 0.03.
    const float over = m_timer - end;
    if (m_currentLoops != 0)
    {
        // The count holds repeats after the first run, so a value of 2 plays three times.
        if (m_currentLoops > 0) --m_currentLoops; // a negative count repeats for ever
        m_timer = over + m_initialTime;
        if (m_pingpong) m_internalReversed = !m_internalReversed;
        return;
    }
    m_active = false;
    // The callback may start this movement again, which replaces the stored callback.
    Callback callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback) callback(over);
}

void PatternMovement::Apply(float ratio)
{
    engine::Transform& target = MovementTransform();
    switch (m_type)
    {
    case TYPE::ROTATION: target.SetLocalRotation(engine::Euler(GetValue(ratio))); break;
    case TYPE::SCALE: target.SetLocalScale(GetValue(ratio)); break;
    case TYPE::POSITION: target.SetLocalPosition(GetValue(ratio)); break;
    case TYPE::SPLINE:
    {
        Spline* spline = m_spline.Get();
        if (!spline || spline->CurveCount() < 1) return;
        // A reversed spline run reads the curve from its far end, whereas GetValue swaps the two
        // end values and reads the curve forwards.
        const float d = m_curve.Evaluate(m_internalReversed ? 1.0f - ratio : ratio);
        target.SetLocalPosition(spline->GetPoint(d));
        if (m_orientateToSplineDirection) SplineRotation(d);
        break;
    }
    case TYPE::DELAY: break;
    }
}

Vector3 PatternMovement::GetValue(float ratio) const
{
    // The clamp keeps a curve that goes beyond 0 to 1 from carrying the value past either end. If
    // the curve gives 0.1, a run from 0 to 10 yields 1, and the reversed run yields 9.
    const float f = engine::Clamp01(m_curve.Evaluate(ratio));
    return m_internalReversed ? engine::Lerp(m_end, m_initial, f) : engine::Lerp(m_initial, m_end, f);
}

void PatternMovement::SplineRotation(float distanceAlongSpline)
{
    engine::Transform& target = MovementTransform();
    const Vector3 direction = GetSplineDirection(distanceAlongSpline);
    // Where the spline has no direction, the target keeps its last facing.
    if (engine::SqrMagnitude(direction) <= 0.0f) return;
    // The target's place comes from the spline as a local position, so its facing is set in
    // the same (parent's) space; the chosen own axis is brought into it as the up direction.
    Vector3 up = AxisOf(target, m_rotationDirectionVector);
    if (engine::Transform* parent = target.Parent()) up = parent->WorldToLocalDirection(up);
    target.SetLocalRotation(engine::LookRotation(direction, up));
}

Vector3 PatternMovement::GetSplinePoint(float t) const
{
    return m_spline.Get() ? m_spline->GetPoint(t) : Vector3(0);
}

Vector3 PatternMovement::GetSplineDirection(float t) const
{
    if (!m_spline.Get()) return Vector3(0);
    const Vector3 v = m_spline->GetVelocity(t);
    // A zero velocity has no length to divide by and is returned as it is.
    return engine::SqrMagnitude(v) > 0.0f ? engine::Normalized(v) : v;
}

int PatternMovement::GetSplineCount() const
{
    return m_spline.Get() ? m_spline->CurveCount() : 0;
}

// ---- sequence ----

void Pattern::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<Pattern>("Pattern")
        .Field("m_speedMultiplier", &Pattern::m_speedMultiplier)
        .Field("m_timeOffset", &Pattern::m_timeOffset)
        .Field("m_pingpong", &Pattern::m_pingpong)
        .Field("m_playOnStart", &Pattern::m_playOnStart);
}

void Pattern::Gather()
{
    // Several entry points call this, so the first one to run does the work and later calls change
    // nothing.
    if (m_gathered) return;
    m_gathered = true;
    m_movements = Owner().GetComponents<PatternMovement>();
    // Whichever component is created first, the sequence owns its movements' timing.
    for (PatternMovement* movement : m_movements)
    {
        movement->m_playAtStart = false;
        movement->m_loops = 0;
        movement->m_timeOffset = 0;
        movement->m_pingpong = false;
    }
    // Play overwrites m_timeOffset with leftover time, so the authored value is saved for a
    // restart.
    m_authoredTimeOffset = m_timeOffset;
}

void Pattern::OnCreate() { Gather(); }

void Pattern::OnEnable()
{
    if (m_enabledOnce) return;
    m_enabledOnce = true;
    Gather();
    if (m_playOnStart) PlayNext();
}

// Steps to the neighbouring movement and plays it. With ping-pong the movement at either end is
// played twice in a row, once in each direction: three movements run 0, 1, 2, 2, 1, 0, 0, 1.
// Without it the sequence goes from the last back to the first.
void Pattern::PlayNext()
{
    Gather();
    if (m_movements.empty()) return;
    const int last = int(m_movements.size()) - 1;
    if (m_backWards)
    {
        if (--m_current < 0)
        {
            m_current = 0;
            m_backWards = false;
        }
    }
    else if (++m_current > last)
    {
        if (m_pingpong)
        {
            m_backWards = true;
            m_current = last;
        }
        else m_current = 0;
    }
    Play();
}

void Pattern::Play()
{
    Gather();
    if (m_movements.empty()) return;
    // Play and PlayNext call each other until the offset falls inside a movement, which needs at
    // least one movement with a length.
    const bool anyLength = std::any_of(m_movements.begin(), m_movements.end(),
                                       [](const PatternMovement* m) { return m->Duration() > 0; });
    if (!anyLength)
    {
        // Every movement would be skipped for ever.
        engine::Log::Warning("pattern \"" + Name() + "\" has only movements of no length; it does not play");
        return;
    }
    m_current = std::clamp(m_current, 0, int(m_movements.size()) - 1);
    const float offset = m_timeOffset;
    const float d = m_movements[size_t(m_current)]->Duration();
    // Going forward, the step back cancels the step in PlayNext, so the same movement is tried
    // again. An offset of -0.5 with a duration of 2 starts it at 1.5.
    if (offset < 0.0f)
    {
        m_timeOffset = offset + d;
        --m_current;
        PlayNext();
        return;
    }
    // An offset beyond this movement is used up by skipping it: 2.5 with a duration of 2 starts
    // the next one at 0.5. A movement of no length is skipped in the same way.
    if (offset >= d)
    {
        m_timeOffset = offset - d;
        PlayNext();
        return;
    }
    PatternMovement& movement = *m_movements[size_t(m_current)];
    // Runs when the movement ends and makes its overrun the start offset of the next one.
    auto next = [this](float overshoot) {
        m_timeOffset = overshoot;
        PlayNext();
    };
    if (m_backWards) movement.PlayBackwards(next, offset, m_speedMultiplier);
    else movement.Play(next, offset, m_speedMultiplier);
}

void Pattern::StopPattern()
{
    // Stop does not call back, so the sequence halts here and a later PlayNext goes on to the
    // neighbouring movement.
    if (m_current >= 0 && size_t(m_current) < m_movements.size()) m_movements[size_t(m_current)]->Stop(false);
}

void Pattern::RestartFromAuthoredStart()
{
    Gather();
    // In reverse, so that of several movements of one kind the first one's start is what stays.
    for (auto it = m_movements.rbegin(); it != m_movements.rend(); ++it) (*it)->Stop(true);
    // One before the first, because PlayNext steps before it plays.
    m_current = -1;
    m_backWards = false;
    m_timeOffset = m_authoredTimeOffset;
    if (m_playOnStart) PlayNext();
}

// ---- drawer ----

void PatternDrawer::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<PatternDrawer>("PatternDrawer")
        .Field("m_lineTemplate", &PatternDrawer::m_lineTemplate)
        .Field("m_lineMat", &PatternDrawer::m_lineMat)
        .Field("m_lineCurve", &PatternDrawer::m_lineCurve);
}

void PatternDrawer::OnEnable()
{
    // The lines are made once, so enabling the object again adds no second set.
    if (m_built) return;
    m_built = true;
    for (PatternMovement* movement : Owner().GetComponents<PatternMovement>())
    {
        if (movement->PatternType() != PatternMovement::TYPE::POSITION) continue;
        engine::LineRenderer* line = MakeGuideLine(*this, m_lineTemplate, m_lineMat, m_lineCurve);
        if (!line) continue;
        // Start and end are local positions of the moved object: drawn where it will stand.
        engine::Transform* space = movement->MovementTransform().Parent();
        auto place = [space](const Vector3& p) { return space ? space->LocalToWorldPoint(p) : p; };
        line->SetUseWorldSpace(true);
        line->SetPositions({place(movement->Initial()), place(movement->End())});
        m_lines.push_back(line);
    }
}

void RestartMotionUnder(engine::SceneObject& root)
{
    // Movements that share an object with a Pattern are left out of the second loop, since the
    // Pattern has already reset them and set their timing.
    for (Pattern* pattern : root.FindAllInSelfOrDescendants<Pattern>(true)) pattern->RestartFromAuthoredStart();
    for (PatternMovement* movement : root.FindAllInSelfOrDescendants<PatternMovement>(true))
        if (!movement->GetComponent<Pattern>()) movement->RestartFromAuthoredStart();
}
} // namespace VLGameplay

namespace engine
{
void FieldCodec<VLGameplay::PatternMovement::TYPE>::Read(const Json& j, VLGameplay::PatternMovement::TYPE& out,
                                                         LoadContext& ctx)
{
    // The order gives the numbers, so a spline movement can be authored as "SPLINE" or as 4.
    VLGameplay::ReadNamedEnum(j, out, {"DELAY", "ROTATION", "SCALE", "POSITION", "SPLINE"}, ctx);
}
} // namespace engine
