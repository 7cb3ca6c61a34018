/*
 * Plays named animator states and follows them frame by frame. PlayAnimation records a request and
 * the object's position; OnUpdate waits until the animator has really entered that state, makes it
 * the active one, and later reports its end through the callback. OnLateUpdate then corrects the
 * animated position for states that are relative or override their first position. Requests are
 * thus tracked in two steps, incoming and then active, and both steps compare name hashes on layer
 * 0.
 */
#include "ui/UIAnimator.h"

#include <algorithm>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace VLCore::UI
{
namespace
{
// The first pose is what the first visible frame shows: advancing this far writes it.
constexpr float FIRST_FRAME_STEP = 0.02f;
} // namespace

void UIAnimator::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<UIAnimator>("VLCore.UI.UIAnimator")
        .Field("m_animStates", &UIAnimator::m_animStates)
        .Field("m_animator", &UIAnimator::m_animator)
        .Field("m_useFirstFrameHack", &UIAnimator::m_useFirstFrameHack)
        .Field("m_continueOnEnable", &UIAnimator::m_continueOnEnable)
        .Field("m_enableAnimatorOnEnable", &UIAnimator::m_enableAnimatorOnEnable)
        .Action("PlayAnimation", &UIAnimator::PlayAnimationByName);
}

void UIAnimator::OnCreate()
{
    if (!m_animator) m_animator.Reset(GetComponent<engine::Animator>());
}

// The checks and the lookup come before any field changes, so a refused request leaves the earlier
// state, its callback and its start position untouched.
void UIAnimator::PlayAnimation(const std::string& animationName, Callback onFinished, float startTime,
                               bool checkIsPlayingFirst, float crossFade)
{
    engine::Animator* animator = m_animator.Get();
    if (!animator || !animator->Enabled()) return;
    if (checkIsPlayingFirst && animator->CurrentStateInfo(0).IsName(animationName)) return;
    if (!Owner().IsActiveInTree()) return;
    const UIAnimState* state = GetAnimStateFromAnimationName(animationName);
    if (!state) return;

    m_incomingUIAnimState = *state;
    // A callback waiting from an earlier state is dropped: only the latest request reports back.
    m_animFinishedCallback = std::move(onFinished);
    m_startPosition = GetTransform().LocalPosition();
    m_isOverrideFirstPosition = state->overrideFirstPosition;
    m_isRelativePosition = state->isPositionRelative;
    // A cross-fade ignores startTime; only the direct Play uses it.
    if (crossFade > 0) animator->CrossFade(state->GetAnimNameHash(), crossFade, 0);
    else animator->Play(state->GetAnimNameHash(), 0, startTime);
    m_currentClipTime = 0;
    // Stays false until OnUpdate sees the state entered, which holds an overriding state at its
    // start position meanwhile.
    m_animStarted = false;
}

void UIAnimator::AnimationFinished()
{
    // Emptied before the call, so a callback that plays another state with its own callback does
    // not have that new one wiped.
    Callback callback = std::exchange(m_animFinishedCallback, nullptr);
    if (callback) callback();
}

bool UIAnimator::HasAnimationStateWithName(const std::string& stateName) const
{
    return GetAnimStateFromAnimationName(stateName) != nullptr;
}

const UIAnimState* UIAnimator::GetAnimStateFromAnimationName(const std::string& name) const
{
    for (const UIAnimState& s : m_animStates)
        if (s.animationName == name) return &s;
    return nullptr;
}

const UIAnimState* UIAnimator::GetAnimStateFromAnimationNameHash(int hash) const
{
    for (const UIAnimState& s : m_animStates)
        if (s.GetAnimNameHash() == hash) return &s;
    return nullptr;
}

void UIAnimator::AddState(const std::string& name)
{
    if (!HasAnimationStateWithName(name)) m_animStates.push_back(UIAnimState{name});
}

void UIAnimator::ChangeAnimaState(int index, const std::string& animationName)
{
    if (index < 0 || size_t(index) >= m_animStates.size()) return;
    m_animStates[size_t(index)].animationName = animationName;
    // The cached hash belongs to the old name; keeping it would make the animator play the old
    // state.
    m_animStates[size_t(index)].animationNameHash = -1;
}

std::string UIAnimator::GetCurrentAnim() const
{
    return m_activeUIAnimState ? m_activeUIAnimState->animationName : std::string();
}

void UIAnimator::SetAnimatorSpeed(float speed)
{
    if (engine::Animator* a = m_animator.Get()) a->SetSpeed(speed);
}

// PlayAnimation refuses requests while the animator is off. OnEnable switches it on again if
// m_enableAnimatorOnEnable is set.
void UIAnimator::StopAnimator()
{
    if (engine::Animator* a = m_animator.Get()) a->SetEnabled(false);
}

// The start position is not taken anew here: it remains the one recorded by the last
// PlayAnimation.
void UIAnimator::EnterState(const UIAnimState& state)
{
    m_activeUIAnimState = state;
    m_isOverrideFirstPosition = state.overrideFirstPosition;
    m_isRelativePosition = state.isPositionRelative;
    m_activeAnimHasFinished = false;
    m_animStarted = true;
}

void UIAnimator::OnUpdate()
{
    engine::Animator* animator = m_animator.Get();
    if (!animator) return;
    engine::AnimatorLayerState current = animator->CurrentStateInfo(0);
    m_currentClipTime = current.normalizedTime;

    if (m_incomingUIAnimState)
    {
        // Until the animator has entered the requested state, what it still plays says nothing
        // about the request.
        if (current.nameHash == m_incomingUIAnimState->GetAnimNameHash())
        {
            // Copied first, because EnterState takes a reference and the reset destroys the
            // original.
            UIAnimState entered = *m_incomingUIAnimState;
            m_incomingUIAnimState.reset();
            EnterState(entered);
        }
        return;
    }

    // The active state ends when it has run its full length, has no length, or the animator has
    // moved to another state. The finished flag keeps this to one report per entered state.
    bool isActive = m_activeUIAnimState && current.nameHash == m_activeUIAnimState->GetAnimNameHash();
    if (!m_activeAnimHasFinished &&
        (!m_activeUIAnimState || current.length == 0 || current.normalizedTime >= 1 || !isActive))
    {
        m_activeAnimHasFinished = true;
        AnimationFinished();
        // The callback may have asked for the next state; that request is tracked from the
        // next frame on.
        if (m_incomingUIAnimState) return;
    }

    // The animator changed state without a request; a known state is adopted, an unknown one
    // leaves the last active state in place.
    if (!isActive)
        if (const UIAnimState* known = GetAnimStateFromAnimationNameHash(current.nameHash)) EnterState(*known);
}

std::array<bool, 3> UIAnimator::AnimatedPositionAxes() const
{
    std::array<bool, 3> axes{false, false, false};
    engine::Animator* animator = m_animator.Get();
    if (!animator || !animator->IsActiveAndEnabled() || !animator->Controller()) return axes;
    const int hash = animator->CurrentStateInfo(0).nameHash;
    const auto& layers = animator->Controller()->Layers();
    if (layers.empty()) return axes;
    int index = animator->Controller()->FindState(0, hash);
    if (index < 0) return axes;
    const auto& clip = layers[0].states[size_t(index)].clip;
    if (!clip) return axes;
    for (const engine::ClipCurve& c : clip->Curves())
    {
        // Curves with a path do not move this object itself, so they are skipped.
        if (!c.path.empty()) continue;
        if (c.property == engine::AnimatedProperty::PositionX) axes[0] = true;
        if (c.property == engine::AnimatedProperty::PositionY) axes[1] = true;
        if (c.property == engine::AnimatedProperty::PositionZ) axes[2] = true;
    }
    return axes;
}

void UIAnimator::OnLateUpdate()
{
    if (!m_isRelativePosition && !m_isOverrideFirstPosition) return;
    std::array<bool, 3> axes = AnimatedPositionAxes();
    if (!axes[0] && !axes[1] && !axes[2]) return;
    engine::Transform& t = GetTransform();
    const engine::Vector3 animated = t.LocalPosition();
    engine::Vector3 corrected;
    // With a start x of 100, a relative clip at 20 gives 120. An overriding clip at 200, a quarter
    // through, gives 100 + (200 - 100) * 0.25 = 125, and reaches the clip's own 200 at the end.
    if (m_isRelativePosition)
        corrected = animated + m_startPosition;
    else
    {
        float time = m_animStarted ? std::clamp(m_currentClipTime, 0.0f, 1.0f) : 0.0f;
        corrected = m_startPosition + (animated - m_startPosition) * time;
    }
    engine::Vector3 result = animated;
    for (int i = 0; i < 3; ++i)
        if (axes[size_t(i)]) result[i] = corrected[i];
    t.SetLocalPosition(result);
}

void UIAnimator::OnEnable()
{
    if (!m_animator) m_animator.Reset(GetComponent<engine::Animator>());
    engine::Animator* animator = m_animator.Get();
    if (!animator) return;
    animator->SetEnabled(m_enableAnimatorOnEnable);
    // Resumes from the clip time that the last OnUpdate stored, or from 0 if a request had just
    // reset it.
    if (m_activeUIAnimState && m_continueOnEnable)
        animator->Play(m_activeUIAnimState->GetAnimNameHash(), 0, m_currentClipTime);
    // Done on the first enable that finds an animator; an earlier return above leaves
    // m_enabledBefore false.
    if (!m_enabledBefore && m_useFirstFrameHack) animator->Update(FIRST_FRAME_STEP);
    m_enabledBefore = true;
}

void UIAnimator::OnDisable()
{
    if (engine::Animator* animator = m_animator.Get()) animator->SetEnabled(false);
}
} // namespace VLCore::UI
