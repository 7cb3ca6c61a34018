#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "ui/UIAnimState.h"

namespace VLCore::UI
{
// Plays the named states of an interface object's animator and keeps track of them: which known
// state is running, when the one played last has finished (its callback then runs once), and,
// for states that ask for it, animated positions read relative to where the object stood.
class UIAnimator : public BaseBehaviour
{
public:
    using Callback = std::function<void()>;

    // Nothing happens (and onFinished never runs) while the animator is switched off, when
    // checkIsPlayingFirst finds the state already playing, while the object is inactive in its
    // tree, or for a name no known state has.
    void PlayAnimation(const std::string& animationName, Callback onFinished = nullptr, float startTime = 0,
                       bool checkIsPlayingFirst = false, float crossFade = 0);
    // The form bound to controls and clip events: no callback, from the start.
    void PlayAnimationByName(const std::string& animationName) { PlayAnimation(animationName); }
    // Clears and then runs the pending finished-callback, if any.
    void AnimationFinished();
    bool HasAnimationStateWithName(const std::string& stateName) const;
    const UIAnimState* GetAnimStateFromAnimationName(const std::string& name) const;
    const UIAnimState* GetAnimStateFromAnimationNameHash(int hash) const;
    // Adds a known state (both flags off) unless one of that name exists.
    void AddState(const std::string& name);
    void ChangeAnimaState(int index, const std::string& animationName);
    const std::vector<UIAnimState>& GetAnimationList() const { return m_animStates; }
    // The active state's name, or "".
    std::string GetCurrentAnim() const;
    void SetAnimator(engine::Animator* animator) { m_animator.Reset(animator); }
    engine::Animator* GetAnimator() const { return m_animator.Get(); }
    void SetAnimatorSpeed(float speed);
    void StopAnimator();

    // Whether the state played or entered last has finished.
    bool ActiveAnimHasFinished() const { return m_activeAnimHasFinished; }
    float CurrentClipTime() const { return m_currentClipTime; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    static void RegisterType();

    // Authored.
    std::vector<UIAnimState> m_animStates;
    engine::Ref<engine::Animator> m_animator;
    bool m_useFirstFrameHack = false;
    // Resume the active state where it was when the object is enabled again.
    bool m_continueOnEnable = true;
    // Whether the animator is switched on when the object is enabled.
    bool m_enableAnimatorOnEnable = true;

private:
    void EnterState(const UIAnimState& state);
    // Which of the object's own position axes the animator wrote this frame: only those are
    // corrected, since adding the start position to an axis nobody animates would move the
    // object further every frame.
    std::array<bool, 3> AnimatedPositionAxes() const;

    engine::Vector3 m_startPosition{0, 0, 0};
    bool m_animStarted = false;
    Callback m_animFinishedCallback;
    std::optional<UIAnimState> m_activeUIAnimState;
    std::optional<UIAnimState> m_incomingUIAnimState;
    bool m_activeAnimHasFinished = true;
    float m_currentClipTime = 0;
    bool m_isOverrideFirstPosition = false;
    bool m_isRelativePosition = false;
    bool m_enabledBefore = false;
};
} // namespace VLCore::UI
