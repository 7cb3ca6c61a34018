/*
 * Shows, hides and animates one key icon. UseKey and ShowKey switch the whole owning object off
 * and on, while the Play methods start a named state on m_anim, if there is one. PlayRewardedAnim
 * alone reports back when its animation has finished.
 */
#include "progression/PrizeBoxKeyCell.h"

#include <stdexcept>

#include "audio/AudioManager.h"
#include "core/ServiceSlot.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "ui/UIAnimator.h"

namespace VLGameplay
{
void PrizeBoxKeyCell::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<PrizeBoxKeyCell>("VLGameplay.PrizeBoxKeyCell")
        .Field("m_anim", &PrizeBoxKeyCell::m_anim)
        .Action("UseKey", &PrizeBoxKeyCell::UseKey)
        .Action("ShowKey", &PrizeBoxKeyCell::ShowKey)
        .Action("PlayLockedAnim", &PrizeBoxKeyCell::PlayLockedAnim)
        .Action("PlayUnlockedAnim", &PrizeBoxKeyCell::PlayUnlockedAnim);
}

void PrizeBoxKeyCell::UseKey() { Owner().SetActive(false); }
void PrizeBoxKeyCell::ShowKey() { Owner().SetActive(true); }

void PrizeBoxKeyCell::PlayRewardedAnim(std::function<void()> callBack)
{
    // Checked before the animator, so an empty callback throws even on a cell with nothing to
    // animate.
    if (!callBack) throw std::invalid_argument("PrizeBoxKeyCell::PlayRewardedAnim needs a callback");
    if (!m_anim) return;
    // The callback is moved into the lambda because it must outlive this call. A missing audio
    // service or sound list drops only the sound; callBack still runs.
    m_anim->PlayAnimation(ANIM_AWARDED, [callBack = std::move(callBack)] {
        if (auto* audio = VLCore::ServiceSlot<VLAudio::AudioManager>::Get())
            if (const VLAudio::AudioSoundList* sounds = audio->GetAudioSoundList())
                audio->PlayOneShot(sounds->PrizeBoxKeyUnlocked, 2, 1.0f, 1.0f);
        callBack();
    });
}

void PrizeBoxKeyCell::PlayLockedAnim()
{
    if (m_anim) m_anim->PlayAnimation(ANIM_LOCKED);
}

void PrizeBoxKeyCell::PlayUnlockedAnim()
{
    if (m_anim) m_anim->PlayAnimation(ANIM_UNLOCKED);
}
} // namespace VLGameplay
